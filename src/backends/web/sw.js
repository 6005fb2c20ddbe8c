"use strict";
// The page's service worker: it keeps one build's files (the page, the game, its packages, icons
// and manifest, all under hashed names), so a second visit starts without the network and the game
// plays offline. tools/webpack/pack.py writes the build's list in below.
//
// An update: the page registers this file on every visit, and the browser, finding it changed
// (it is served "no-cache"), installs the new build's files beside the running one; the new build
// takes over once no page of the old one is open, so the next visit starts it. The music tracks
// keep their names (the game asks for Audio/Music/TrackN.ogg) and are kept with the build's files.
const BUILD = /*ROLLWAY_PRECACHE*/null;
const CACHE = "rollway-" + BUILD.version;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(BUILD.files.concat(BUILD.music))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith("rollway-") && name !== CACHE)
      .map((name) => caches.delete(name)))));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const path = url.pathname.slice(scope.pathname.length);
  if (request.mode === "navigate" || path === "" || path === "index.html") {
    // The page of this build, whatever its query (the game's options).
    event.respondWith(caches.open(CACHE).then((cache) => cache.match("./"))
      .then((hit) => hit || fetch(request)));
    return;
  }
  // The build's own files; anything else (the game's servers) goes to the network untouched.
  if (BUILD.files.includes(path) || BUILD.music.includes(path)) {
    event.respondWith(caches.match(request, { cacheName: CACHE }).then((hit) => hit || fetch(request)));
  }
});
