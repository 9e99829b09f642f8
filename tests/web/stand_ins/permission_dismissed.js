// The same where the user closes the browser's question without an answer: still "prompt".
FileSystemHandle.prototype.queryPermission = async () => 'prompt';
FileSystemHandle.prototype.requestPermission = async () => 'prompt';
