# Installs the build into a fresh prefix and checks what lands there: the file list, the
# desktop entry, the AppStream metadata and the MIME package (with their validators, where the
# machine has them), and that the installed programs know their version.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DVERSION=... -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(id org.diridez.DIRidez)
set(expected
    bin/diridez
    bin/diridez-cli
    libexec/diridez/diridez-cli-drawing
    share/applications/${id}.desktop
    share/doc/diridez/changelog.gz
    share/doc/diridez/copyright
    share/icons/hicolor/128x128/apps/${id}.png
    share/icons/hicolor/256x256/apps/${id}.png
    share/icons/hicolor/48x48/apps/${id}.png
    share/icons/hicolor/scalable/apps/${id}.svg
    share/man/man1/diridez-cli.1.gz
    share/man/man1/diridez.1.gz
    share/metainfo/${id}.metainfo.xml
    share/mime/packages/${id}.xml)
# The user guide, every file of docs/guide.
file(GLOB_RECURSE guide RELATIVE ${GUIDE} ${GUIDE}/*)
list(TRANSFORM guide PREPEND share/doc/diridez/guide/)
list(APPEND expected ${guide})
foreach(page en/index.html de/index.html)
    list(FIND expected share/doc/diridez/guide/${page} at)
    if(at EQUAL -1)
        message(FATAL_ERROR "docs/guide has no ${page}")
    endif()
endforeach()
file(GLOB_RECURSE found RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
    string(REPLACE ";" "\n  " f "${found}")
    string(REPLACE ";" "\n  " e "${expected}")
    message(FATAL_ERROR "Installed files:\n  ${f}\nexpected:\n  ${e}")
endif()

function(check_tool)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        string(REPLACE ";" " " cmd "${ARGN}")
        message(FATAL_ERROR "${cmd} failed (${rc}):\n${out}${err}")
    endif()
endfunction()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
    check_tool(${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/${id}.desktop)
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
    check_tool(${APPSTREAMCLI} validate --no-net ${PREFIX}/share/metainfo/${id}.metainfo.xml)
endif()
find_program(XMLLINT xmllint)
if(XMLLINT)
    check_tool(${XMLLINT} --noout ${PREFIX}/share/mime/packages/${id}.xml ${PREFIX}/share/metainfo/${id}.metainfo.xml
               ${PREFIX}/share/icons/hicolor/scalable/apps/${id}.svg)
endif()

foreach(program ${PROGRAMS})
    execute_process(COMMAND ${PREFIX}/bin/${program} --version OUTPUT_VARIABLE out RESULT_VARIABLE rc
                    ERROR_QUIET)
    if(NOT rc EQUAL 0 OR NOT out MATCHES "${VERSION}")
        message(FATAL_ERROR "${program} --version printed \"${out}\" (${rc}), expected the version ${VERSION}")
    endif()
endforeach()
# The installed batch tool finds its drawing part.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                ${PREFIX}/bin/diridez-cli render ${LOG} -o ${PREFIX}/graph.png RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${PREFIX}/graph.png)
    message(FATAL_ERROR "the installed diridez-cli could not render (${rc}): ${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
