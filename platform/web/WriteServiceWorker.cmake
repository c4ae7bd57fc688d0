# Writes the site's service worker from its template: the list of the site's files, and a
# version that is a digest of their contents, so that any change of the site is a new worker.
#   cmake -DTEMPLATE=... -DOUTPUT=... -DSITE=... -DFILES="a;b;c" -P WriteServiceWorker.cmake
set(digests "")
set(quoted "")
foreach(file IN LISTS FILES)
  file(SHA256 "${SITE}/${file}" digest)
  string(APPEND digests "${file}:${digest}\n")
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 SITE_VERSION)
list(JOIN quoted ", " SITE_FILES)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
