// A later visit where the user answers "Don't allow" when the page asks to write to the remembered folder.
FileSystemHandle.prototype.queryPermission = async () => 'prompt';
FileSystemHandle.prototype.requestPermission = async () => 'denied';
