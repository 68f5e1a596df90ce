# fv_art(<target> <file> SOURCES <svg>... [SIZES <n>...] [SIZE <w>x<h>] [DEPTH <bits>]
#        [MASK "<#rrggbb>"] [BACKGROUND "<#rrggbb>"])
# Renders SVG drawings (paths relative to the calling folder) into <file> (.ico, .bmp or .png) in the
# calling folder's build folder under art/, which joins the target's include path so its .rc names
# the file bare. The target's .rc files are rebuilt when the file changes.
#   .ico: one SVG at each of SIZES (e.g. 16 32).
#   .bmp: a strip, one SIZE cell per SVG side by side, at DEPTH bits, with MASK or BACKGROUND colour.
#   .png: one SVG at SIZE.
find_program(FV_RSVG rsvg-convert REQUIRED)
find_program(FV_CONVERT convert REQUIRED)
# The distribution's interpreter where there is one: a version manager's shim found first on PATH costs
# many times the start of the interpreter itself, once per rendered file.
find_program(FV_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(FV_SYSTEM_PYTHON3 AND NOT Python3_EXECUTABLE)
  set(Python3_EXECUTABLE ${FV_SYSTEM_PYTHON3} CACHE FILEPATH "The Python interpreter of the build's scripts")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(FV_RENDER_ART ${CMAKE_SOURCE_DIR}/scripts/render-art)

function(fv_art target file)
  cmake_parse_arguments(A "" "SIZE;DEPTH;MASK;BACKGROUND" "SOURCES;SIZES" ${ARGN})
  if(NOT A_SOURCES)
    message(FATAL_ERROR "fv_art(${target} ${file}): no SOURCES")
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/art)
  set(out ${dir}/${file})
  list(TRANSFORM A_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  get_filename_component(ext ${file} LAST_EXT)
  if(ext STREQUAL ".ico")
    string(REPLACE ";" "," sizes "${A_SIZES}")
    set(args ico --sizes ${sizes})
  elseif(ext STREQUAL ".bmp")
    set(args bmp --size ${A_SIZE} --depth ${A_DEPTH})
    if(A_MASK)
      list(APPEND args --mask ${A_MASK})
    else()
      list(APPEND args --background ${A_BACKGROUND})
    endif()
  elseif(ext STREQUAL ".png")
    set(args png --size ${A_SIZE})
  else()
    message(FATAL_ERROR "fv_art(${target} ${file}): .ico, .bmp or .png")
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${Python3_EXECUTABLE} ${FV_RENDER_ART} ${args} -o ${out} ${A_SOURCES}
    DEPENDS ${A_SOURCES} ${FV_RENDER_ART} ${CMAKE_SOURCE_DIR}/art/palette.css
    COMMENT "Rendering ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PRIVATE ${dir})
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.rc$")
      set_property(SOURCE ${source} APPEND PROPERTY OBJECT_DEPENDS ${out})
    endif()
  endforeach()
endfunction()
