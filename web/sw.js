// Keeps the page working with the network off once it has been visited:
// every file of the site is stored when the worker is installed, and each
// request goes to the network first and falls back on the stored copy.
"use strict";
const Store = "karvelune";
const Files = ["./", "index.html", "style.css", "layout.css", "page.js", "download.js",
    "worker.js", "karvelune.js", "karvelune-bulk.js", "manifest.webmanifest", "icon.svg"];

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(Store).then((store) => store.addAll(Files)).then(() => self.skipWaiting()));
});
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));
self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
    event.respondWith(fetch(request).then((response) => {
        if (response.ok) {
            const copy = response.clone();
            event.waitUntil(caches.open(Store).then((store) => store.put(request, copy)));
        }
        return response;
    }).catch(() => caches.match(request, { ignoreSearch: true })
        .then((stored) => stored || caches.match("index.html"))));
});
