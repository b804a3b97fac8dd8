# Writes the service worker with the files it keeps and the site's version, a digest of them.
#   cmake -DTEMPLATE=... -DOUTPUT=... -DSITE=... -DFILES=a,b,... -P stamp_service_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
foreach(file IN LISTS FILES)
    file(MD5 ${SITE}/${file} digest)
    string(APPEND digests ${digest})
endforeach()
string(MD5 FIGGLEBERRY_SITE_VERSION "${digests}")
string(SUBSTRING ${FIGGLEBERRY_SITE_VERSION} 0 12 FIGGLEBERRY_SITE_VERSION)
list(TRANSFORM FILES REPLACE "^(.+)$" "'\\1'" OUTPUT_VARIABLE quoted)
list(JOIN quoted ", " FIGGLEBERRY_KEPT_FILES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
