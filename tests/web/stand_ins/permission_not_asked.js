// A later visit where the browser will not even ask (no user activation, say): the request throws.
FileSystemHandle.prototype.queryPermission = async () => 'prompt';
FileSystemHandle.prototype.requestPermission = async () => {
  throw new DOMException('User activation is required to request permissions.', 'SecurityError');
};
