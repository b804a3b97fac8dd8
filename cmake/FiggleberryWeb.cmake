# The browser build: Debian's emscripten, through `cmake --preset web`.

# The game throws DeviceError out of waits that Asyncify suspends: exceptions must be on for every
# file, and set here before the first target, or some files get -fignore-exceptions. (Wasm's own
# exceptions together with Asyncify crash this binaryen.)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# emcc's JavaScript optimiser needs Debian's acorn, which the machine's node does not look for.
set(FIGGLEBERRY_NODE_PATH /usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${FIGGLEBERRY_NODE_PATH})

# Node runs the wasm test suites and the build's own tools; node 20's fetch would shadow the
# runtime's file loading.
find_program(FIGGLEBERRY_NODE node REQUIRED)
set(FIGGLEBERRY_NODE_COMMAND ${FIGGLEBERRY_NODE} --no-experimental-fetch)

# figgleberry_node_tool(target): a program the build runs under node, with the real file system.
function(figgleberry_node_tool target)
    target_link_options(${target} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endfunction()
