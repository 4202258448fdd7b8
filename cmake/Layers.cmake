# The layers of the program, lowest first. Each is a static library that compiles against a
# header tree of its own: links to the headers of its layer and of the layers below, made at
# configure time. An include that reaches upward therefore fails to compile.
#
#   base     Qt-free helpers every layer uses                  standard library
#   core     all logic, file formats and models               base, pugixml, fast_float, expat
#   drawing  every Paint... function                          core, Qt Gui, Qt Svg
#   widgets  windows and dialogs                              drawing, Qt Widgets, Qt PrintSupport
#   app      main(), the start and about windows              widgets
#
# The batch tool has a tree of its own: drawing and below, plus its own headers.
set(DIRIDEZ_LAYERS base core drawing widgets app)

# diridez_layer_sources(LAYER name...): `name` stands for name.cpp and name.h of the calling
# folder, whichever exist; the .cpp is compiled into the layer's target, the header goes into
# the header trees of that layer and the ones above.
function(diridez_layer_sources layer)
    foreach(name ${ARGN})
        set(found FALSE)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
            target_sources(diridez_${layer} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
            set(found TRUE)
        endif()
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.h)
            # Listed as a source too, so that AUTOMOC sees header-only widgets.
            target_sources(diridez_${layer} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${name}.h)
            set_property(GLOBAL APPEND PROPERTY DIRIDEZ_HEADERS_${layer} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.h)
            set(found TRUE)
        endif()
        if(NOT found)
            message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: neither ${name}.cpp nor ${name}.h exists")
        endif()
    endforeach()
endfunction()

# Links `headers` (absolute paths under src/) into `dir`, keeping their folder below src/.
function(diridez_link_headers dir)
    foreach(h ${ARGN})
        file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${h})
        get_filename_component(sub ${dir}/${rel} DIRECTORY)
        file(MAKE_DIRECTORY ${sub})
        file(CREATE_LINK ${h} ${dir}/${rel} SYMBOLIC)
    endforeach()
endfunction()

# After every folder has registered its files: one header tree per layer (and one for the
# batch tool, `extraTarget` with the headers of `extraLayer`).
function(diridez_make_header_trees)
    set(root ${PROJECT_BINARY_DIR}/layers)
    file(REMOVE_RECURSE ${root})
    set(visible "")
    foreach(layer ${DIRIDEZ_LAYERS})
        get_property(own GLOBAL PROPERTY DIRIDEZ_HEADERS_${layer})
        list(APPEND visible ${own})
        diridez_link_headers(${root}/${layer} ${visible})
        target_include_directories(diridez_${layer} PRIVATE ${root}/${layer})
        if(layer STREQUAL "drawing")
            set(belowWidgets ${visible})
        endif()
    endforeach()
    get_property(cli GLOBAL PROPERTY DIRIDEZ_HEADERS_cli)
    diridez_link_headers(${root}/cli ${belowWidgets} ${cli})
    target_include_directories(diridez_cli PRIVATE ${root}/cli)
endfunction()
