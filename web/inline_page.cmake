# Makes the single-file page for file://: index.html with the style sheet, the page's modules
# bundled into one script, and the program (its wasm inside it as base64) written into it. No
# service worker, manifest, icon, help page or class folder: a file opened from a disk has none of
# the site's other files beside it.
# The sound's worklet goes in as text, which the page hands to the audio thread.
#   cmake -DSOURCE=web/ -DSCRIPT=page-bundle.js -DWORKLET=web/tone-worklet.js -DPROGRAM=figgleberry.js
#         -DOUTPUT=figgleberry.html -P inline_page.cmake
file(READ ${SOURCE}/index.html page)
file(READ ${SOURCE}/style.css style)
file(READ ${SCRIPT} script)
file(READ ${WORKLET} worklet)
file(READ ${PROGRAM} program)
# A script may not hold its own end tag.
string(REPLACE "</script" "<\\/script" script "${script}")
string(REPLACE "</script" "<\\/script" program "${program}")
string(FIND "${worklet}" "</script" found)
if(NOT found EQUAL -1)
    message(FATAL_ERROR "${WORKLET} may not hold </script: it goes into the page as it is")
endif()

function(replace_tag tag replacement)
    string(FIND "${page}" "${tag}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "index.html no longer has ${tag}")
    endif()
    string(REPLACE "${tag}" "${replacement}" page "${page}")
    set(page "${page}" PARENT_SCOPE)
endfunction()

replace_tag([[<link rel="manifest" href="manifest.webmanifest">]] "")
replace_tag([[<link rel="icon" href="nimbo.png">]] "")
replace_tag([[<a href="help.html" target="_blank">Help</a>]] "")
replace_tag([[<button id="class-folder-change" type="button">Change class</button>]] "")
replace_tag([[<script type="module" src="class-folder.js"></script>]] "")
replace_tag([[<link rel="stylesheet" href="style.css">]] "<style>\n${style}</style>")
# The bundle runs before the program, as the module runs before the deferred program on the site.
replace_tag([[<script type="module" src="page.js"></script>]]
            "<script type=\"text/plain\" id=\"tone-worklet\">\n${worklet}</script>\n<script>\n${script}</script>")
replace_tag([[<script defer src="figgleberry.js"></script>]] "<script>\n${program}</script>")
file(WRITE ${OUTPUT} "${page}")
