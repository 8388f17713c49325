// The offline worker: keeps this build's files (the list below is written by pack_content.mjs) in
// one cache named after the build, so that a second visit needs no network and a new build never
// mixes with an old one. The page (which lists the build's packages) is asked of the network first
// (an unchanged one costs a 304), everything else is named after its content and comes from the
// cache first.
"use strict";
const BUILD = "@BUILD@";
const FILES = ["@FILES@"];
const CACHE = "sorvo-" + BUILD;
const FRESH = new Set(["./", "index.html"]);

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("sorvo-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  const path = url.pathname.slice(self.registration.scope.length - self.location.origin.length) || "./";
  const key = path === "" || path === "index.html" ? "./" : path;
  if (FRESH.has(key)) {
    // The network's answer when there is one; the kept file offline.
    event.respondWith(fetch(request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put(key, copy));
      }
      return response;
    }).catch(() => caches.open(CACHE).then((cache) => cache.match(key))
      .then((kept) => kept || Response.error())));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key).then((kept) => kept || fetch(request))));
});
