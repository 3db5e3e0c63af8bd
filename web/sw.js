// Keeps the page working with the network off once it has been visited, and
// quick to start when a visitor comes back. The build (site.py) fills in the
// site's version, a digest of its files, and the files to keep; the worker
// stores them once, when it is installed, under that version.
//
// The page itself is asked of the network first (started as the worker
// wakes), so that a visitor sees a new version on the first load after it
// is out; it comes from the store only when the network fails. The page
// asks for its other files with its version (?v=...): the worker of that
// version answers from its store, with no request; another version's files
// come from the network, and the new version is stored by its own worker.
"use strict";
const Version = "";
const Files = [];
const Store = `karvelune-${Version}`;

// The page asks for every file but itself with the version, ?v=...: the
// store keeps them under those addresses.
const Addresses = Files.map((file) => (file === "./" || file === "index.html" ? file : `${file}?v=${Version}`));

self.addEventListener("install", (event) => {
    // Where the browser can, it answers without waking the worker: it asks
    // the network for the page at once and takes whichever of the network
    // and the worker answers first (the network online, the stored page
    // offline), and it takes this version's files from the store.
    const routed = event.addRoutes ? event.addRoutes([
        { condition: { requestMode: "navigate" }, source: "race-network-and-fetch-handler" },
        { condition: { urlPattern: { search: `v=${Version}` } }, source: { cacheName: Store } },
    ]).catch(() => {}) : null;
    event.waitUntil(Promise.all([routed, caches.open(Store)
        .then((store) => store.addAll(Addresses.map((address) => new Request(address, { cache: "no-cache" }))))])
        .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(Promise.all([
        caches.keys().then((names) => Promise.all(names
            .filter((name) => name.startsWith("karvelune") && name !== Store)
            .map((name) => caches.delete(name)))),
        self.registration.navigationPreload ? self.registration.navigationPreload.enable() : null,
    ]).then(() => self.clients.claim()));
});

function stored(request) {
    return caches.open(Store).then((store) => store.match(request, { ignoreSearch: true }));
}

self.addEventListener("fetch", (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== "GET" || url.origin !== location.origin) return;
    if (request.mode === "navigate") {
        event.respondWith(Promise.resolve(event.preloadResponse)
            .then((preloaded) => preloaded || fetch(request))
            .catch(() => stored(request).then((page) => page || Response.error())));
        return;
    }
    const version = url.searchParams.get("v");
    if (version !== null && version !== Version) return;
    event.respondWith(stored(request).then((file) => file || fetch(request)));
});
