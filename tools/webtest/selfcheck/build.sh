#!/usr/bin/env bash
# Builds the browser backends' check page into the folder given (default build/webcheck) with em++.
set -euo pipefail
cd "$(dirname "$0")/../../.."
out=${1:-build/webcheck}
mkdir -p "$out/include"
# fmt (header-only here) and nothing else from the system's headers.
ln -sfn /usr/include/fmt "$out/include/fmt"
# The settings are not part of this page: it makes its clients with their time-outs given.
sources=(
  tools/webtest/selfcheck/SelfCheck.cpp
  src/backends/fetch/FetchTransport.cpp src/engine/net/HttpClient.cpp src/backends/web/PersistentFolder.cpp src/backends/flatfile/FlatFilePrefsBackend.cpp
  src/engine/net/HttpForm.cpp src/engine/store/Prefs.cpp src/engine/store/PrefsFile.cpp
  src/engine/store/PrefsJournal.cpp src/engine/Log.cpp
)
em++ -std=c++20 -O1 -Isrc -isystem "$out/include" -DFMT_HEADER_ONLY \
  "${sources[@]}" -sFETCH=1 -sFETCH_SUPPORT_INDEXEDDB=0 -lidbfs.js -sFORCE_FILESYSTEM=1 \
  -sALLOW_MEMORY_GROWTH=1 \
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']" -o "$out/index.js"
# The page is written by hand: emcc's own page needs an HTML minifier this machine has not got.
cp tools/webtest/selfcheck/index.html "$out/index.html"
