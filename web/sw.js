// Keeps the page working with the network off once it has been visited:
// every file of the site is stored when the worker is installed. A request
// is answered from the store at once when it holds the file, which is then
// fetched again in the background for the next visit; otherwise from the
// network.
"use strict";
const Store = "karvelune";
const Files = ["./", "index.html", "style.css", "layout.css", "page.js", "download.js",
    "worker.js", "karvelune.js", "karvelune.wasm", "karvelune-wasm.js", "karvelune-bulk.js", "manifest.webmanifest", "icon.svg"];

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(Store).then((store) => store.addAll(Files)).then(() => self.skipWaiting()));
});
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));
self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
    const fresh = fetch(request).then((response) => {
        if (response.ok) {
            const copy = response.clone();
            return caches.open(Store).then((store) => store.put(request, copy)).then(() => response);
        }
        return response;
    });
    event.waitUntil(fresh.catch(() => {}));
    event.respondWith(caches.match(request, { ignoreSearch: true }).then((stored) => stored || fresh));
});
