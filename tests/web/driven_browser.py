"""What the tests' drivers of a browser share (marionette.Firefox, webkit.WebKit): a browser that a
`with` ends, and a wait for what a test checks."""
import time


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
