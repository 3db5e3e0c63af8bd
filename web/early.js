// The page's first script, written inside the page (site.py) so that it runs
// as soon as the page is read: it keeps the first click on a button of the
// window that comes before the page's script has started, for that script
// to answer once it has (page.js), so that a press made while the page is
// still loading is not lost. Later clicks before the start are taken for
// the same one, as a visitor clicks again when nothing seems to happen.
"use strict";
var KarveluneEarlyClick = (() => {
    let first = null;
    const keep = (event) => {
        const button = event.target instanceof Element ? event.target.closest("#TForm1 button") : null;
        if (first === null && button !== null) first = button;
    };
    document.addEventListener("click", keep);
    // The button of that click, or null; no click is kept after this call.
    return () => {
        document.removeEventListener("click", keep);
        return first;
    };
})();
