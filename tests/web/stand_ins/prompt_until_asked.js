// A later visit in a new session of the browser: it answers "prompt" for the remembered folder until the
// page asks for it (and the user lets it).
let asked = false;
const realQuery = FileSystemHandle.prototype.queryPermission;
FileSystemHandle.prototype.queryPermission = async function (options) {
  return asked ? realQuery.call(this, options) : 'prompt';
};
const realRequest = FileSystemHandle.prototype.requestPermission;
FileSystemHandle.prototype.requestPermission = async function (options) {
  asked = true;
  return realRequest.call(this, options);
};
