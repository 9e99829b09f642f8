const [card, files, folders, done] = arguments;
(async () => {
  const root = await (await navigator.storage.getDirectory()).getDirectoryHandle(card, {create: true});
  for await (const name of root.keys()) await root.removeEntry(name, {recursive: true});
  for (const [name, bytes] of Object.entries(files)) {
    const writer = await (await root.getFileHandle(name, {create: true})).createWritable();
    await writer.write(new Uint8Array(bytes));
    await writer.close();
  }
  for (const name of folders) await root.getDirectoryHandle(name, {create: true});
})().then(() => done('ok'), (e) => done(String(e)));
