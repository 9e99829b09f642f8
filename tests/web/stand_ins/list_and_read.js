// Scripts run in the page against the private folder.
const [card, done] = arguments;
(async () => {
  const folder = await (await navigator.storage.getDirectory()).getDirectoryHandle(card, {create: true});
  const files = {};
  for await (const [name, handle] of folder.entries())
    files[name] = handle.kind === 'file' ? Array.from(new Uint8Array(await (await handle.getFile()).arrayBuffer())) : 'folder';
  return files;
})().then(done, (e) => done(String(e)));
