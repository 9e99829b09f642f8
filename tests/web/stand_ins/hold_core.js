// Keeps the core from being ready until the test sets window.coreHeld to false, and collects the
// page's uncaught errors.
window.pageErrors = [];
addEventListener('error', (e) => pageErrors.push(e.message));
addEventListener('unhandledrejection', (e) => pageErrors.push(String(e.reason)));
window.coreHeld = true;
let heldFactory;
const waitAgain = window.setTimeout.bind(window); // its own, apart from the page's watched timers
Object.defineProperty(window, 'TrovixCore', {
  configurable: true,
  get: () => (...args) => new Promise((resolve) => {
    const go = () => (window.coreHeld ? waitAgain(go, 10) : resolve(heldFactory(...args)));
    go();
  }),
  set: (factory) => { heldFactory = factory; },
});
