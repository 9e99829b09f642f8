"""What the tests' drivers of a browser share (marionette.Firefox, webkit.WebKit): a browser that a
`with` ends, and a wait for what a test checks."""
import resource
import time

# Browsers and their drivers run with the open files a fresh Debian gives a login (a soft limit of 1,024),
# never more, where a CI machine may give many more: what leaks descriptors fails here as it would on a
# newcomer's machine, not only there.
FRESH_DEBIAN_OPEN_FILES = 1024
_soft, _hard = resource.getrlimit(resource.RLIMIT_NOFILE)
if _soft == resource.RLIM_INFINITY or _soft > FRESH_DEBIAN_OPEN_FILES:
    resource.setrlimit(resource.RLIMIT_NOFILE, (FRESH_DEBIAN_OPEN_FILES, _hard))


class DrivenBrowser:
    def close(self):
        raise NotImplementedError

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def wait(self, condition, timeout=30):
        """The first true value of `condition()`, asked again and again for up to `timeout` seconds; its
        last value when none came."""
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value or time.monotonic() > deadline:
                return value
            time.sleep(0.05)
