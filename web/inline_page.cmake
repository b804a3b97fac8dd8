# Makes the single-file page for file://: index.html with the style sheet, the page's script and
# the program (its wasm inside it as base64) written into it. No service worker, manifest, icon or
# help page, and no class folder: a file opened from a disk has none of the site's other files beside
# it, and a page from a disk may not load modules.
#   cmake -DSOURCE=web/ -DPROGRAM=figgleberry.js -DOUTPUT=figgleberry.html -P inline_page.cmake
file(READ ${SOURCE}/index.html page)
file(READ ${SOURCE}/style.css style)
file(READ ${SOURCE}/page.js script)
file(READ ${PROGRAM} program)
# A script may not hold its own end tag.
string(REPLACE "</script" "<\\/script" script "${script}")
string(REPLACE "</script" "<\\/script" program "${program}")
foreach(tag IN ITEMS
        [[<link rel="manifest" href="manifest.webmanifest">]]
        [[<link rel="icon" href="nimbo.png">]]
        [[  <a href="help.html" target="_blank">Help</a>]]
        [[  <button id="class-folder-change" type="button">Change class</button>]]
        [[<script type="module" src="class-folder.js"></script>]])
    string(FIND "${page}" "${tag}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "index.html no longer has ${tag}")
    endif()
    string(REPLACE "${tag}" "" page "${page}")
endforeach()
string(REPLACE [[<link rel="stylesheet" href="style.css">]] "<style>\n${style}</style>" page "${page}")
string(REPLACE [[<script src="page.js"></script>]] "<script>\n${script}</script>" page "${page}")
string(REPLACE [[<script src="figgleberry.js"></script>]] "<script>\n${program}</script>" page "${page}")
file(WRITE ${OUTPUT} "${page}")
