// A card on which the files that window.slowClose names take that long to close, those that
// window.holdClose names wait to close until the test takes them off the list (window.closing lists
// those whose close has begun), and those that window.failCreate, window.failClose and window.failRead
// name fail to be opened, closed and read, with the browser's error window.failName (InvalidStateError
// unless told) in its words window.failWith. A file is named by its own name or, while it is written
// under a temporary name, by that of the file it is for.
const named = (list, name) => (list || []).some((n) => name === n || name.startsWith('.' + n + '.'));
const failure = () => new DOMException(window.failWith, window.failName || 'InvalidStateError');
window.closing = [];
const realCreateWritable = FileSystemFileHandle.prototype.createWritable;
FileSystemFileHandle.prototype.createWritable = async function (...args) {
  if (named(window.failCreate, this.name)) throw failure();
  const writer = await realCreateWritable.apply(this, args);
  writer.fileName = this.name;
  return writer;
};
const realClose = FileSystemWritableFileStream.prototype.close;
FileSystemWritableFileStream.prototype.close = async function () {
  window.closing.push(this.fileName);
  const slow = Object.entries(window.slowClose || {}).find(([name]) => named([name], this.fileName));
  await new Promise((resolve) => setTimeout(resolve, slow ? slow[1] : 0));
  while (named(window.holdClose, this.fileName)) await new Promise((resolve) => setTimeout(resolve, 10));
  if (named(window.failClose, this.fileName)) {
    await this.abort();
    throw failure();
  }
  return realClose.call(this);
};
const realGetFile = FileSystemFileHandle.prototype.getFile;
FileSystemFileHandle.prototype.getFile = async function (...args) {
  if (named(window.failRead, this.name)) throw new DOMException('The file could not be read.', 'NotReadableError');
  return realGetFile.apply(this, args);
};
