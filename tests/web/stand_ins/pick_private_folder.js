// Stands in for the folder picker, before any script of the page runs: the user picks the card (a folder
// of the private folder) a moment later. It counts its calls, and refuses a second one while one is open,
// as the browser's does.
window.pickerCalls = 0;
// The user takes a while, as long as a test sets window[name]: the picker, or a permission question, open.
const whileHeld = async (name) => {
  while (window[name]) await new Promise((resolve) => setTimeout(resolve, 20));
};
const askedForPermission = FileSystemHandle.prototype.requestPermission;
FileSystemHandle.prototype.requestPermission = async function (options) {
  if (window.holdPermission) window.permissionAsked = true;
  await whileHeld('holdPermission');
  return askedForPermission.call(this, options);
};
let picking = false;
window.showDirectoryPicker = async () => {
  if (window.cancelPicker) throw new DOMException('The user aborted a request.', 'AbortError');
  if (picking) throw new DOMException('File picker already active.', 'NotAllowedError');
  picking = true;
  window.pickerCalls++;
  try {
    await new Promise((resolve) => setTimeout(resolve, 100));
    await whileHeld('holdPicker');
    return await (await navigator.storage.getDirectory()).getDirectoryHandle(window.cardName || 'card', {create: true});
  } finally {
    picking = false;
  }
};
