// Notes every timer the page asks for with a wait: when it asked, and the wait; and every repeating one.
window.timeoutsAsked = [];
window.intervalsAsked = [];
const realSetTimeout = window.setTimeout;
window.setTimeout = (work, wait, ...args) => {
  if (wait !== undefined) window.timeoutsAsked.push([Date.now(), wait]);
  return realSetTimeout(work, wait, ...args);
};
const realSetInterval = window.setInterval;
window.setInterval = (work, interval, ...args) => {
  window.intervalsAsked.push(interval);
  return realSetInterval(work, interval, ...args);
};
