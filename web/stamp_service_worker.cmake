# Writes the service worker with the site's version, a digest of every file it keeps, and their list.
#   cmake -DTEMPLATE=... -DOUTPUT=... -DSITE=... -DFILES=a,b,... -P stamp_service_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(FIGGLEBERRY_KEPT_LIST "'./'")
foreach(file IN LISTS FILES)
    file(MD5 ${SITE}/${file} digest)
    string(APPEND digests ${digest})
    string(APPEND FIGGLEBERRY_KEPT_LIST ", '${file}'")
endforeach()
string(MD5 FIGGLEBERRY_SITE_VERSION "${digests}")
string(SUBSTRING ${FIGGLEBERRY_SITE_VERSION} 0 12 FIGGLEBERRY_SITE_VERSION)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
