# The program's layers as library targets. Each folder of src/ belongs to
# exactly one layer target; a layer links only the layers below it, and the
# compiler can find only the headers of the layers a target links:
#
#   - every layer target gets an include root of its own in the build tree,
#     holding one symbolic link per folder of the layer (layers/<target>/<folder>
#     -> src/<folder>). The root is a PUBLIC include directory, so it reaches
#     exactly the targets that link the layer, directly or through the layers
#     above. A "folder/Name.h" of a layer not linked is not found: the compile
#     fails.
#   - a layer may forbid libraries outright (FORBID): a directory of headers
#     that stop the compile with #error, named as the real ones and searched
#     before the system's. The model cannot include SFML even though SFML's
#     headers are installed where every compile looks.
#
# Layer targets and their folders are declared in the top-level CMakeLists.txt;
# a folder renamed changes one word there.

set(VB_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)
set(VB_POISON_ROOT ${CMAKE_BINARY_DIR}/forbidden)

# Writes a header that fails the compile, once (so that it never changes and
# never causes a rebuild).
function(vb_poison_header kind relative what)
  set(path ${VB_POISON_ROOT}/${kind}/${relative})
  if(NOT EXISTS ${path})
    file(WRITE ${path} "#error \"this layer may not use ${what}: <${relative}> is forbidden here (cmake/Layers.cmake)\"\n")
  endif()
endfunction()

# The forbidden headers, by kind:
#   SFML     the graphics and windowing library, every header it installs
#   DDS      the double-dummy solver
#   DESKTOP  the X window system and fontconfig
#   FILES    file and folder access (the standard streams on files, the
#            file system library, the POSIX calls the program writes files with)
find_path(VB_SFML_INCLUDE_DIR SFML/Config.hpp REQUIRED)
file(GLOB_RECURSE vb_sfml_headers RELATIVE ${VB_SFML_INCLUDE_DIR}
     ${VB_SFML_INCLUDE_DIR}/SFML/*.hpp ${VB_SFML_INCLUDE_DIR}/SFML/*.inl)
foreach(header IN LISTS vb_sfml_headers)
  vb_poison_header(SFML ${header} "the graphics library (SFML)")
endforeach()
file(GLOB vb_dds_headers RELATIVE ${DDS_INCLUDE_DIR} ${DDS_INCLUDE_DIR}/dds/*)
foreach(header IN LISTS vb_dds_headers)
  vb_poison_header(DDS ${header} "the double-dummy solver (libdds)")
endforeach()
foreach(header X11/Xlib.h X11/Xutil.h X11/extensions/XInput2.h fontconfig/fontconfig.h ft2build.h)
  vb_poison_header(DESKTOP ${header} "the desktop's libraries (X11, fontconfig, FreeType)")
endforeach()
foreach(header fstream filesystem dirent.h fcntl.h sys/stat.h)
  vb_poison_header(FILES ${header} "files")
endforeach()

# vb_forbid(<target> <kind>...): the target's own sources cannot include the
# headers of those kinds.
function(vb_forbid target)
  foreach(kind IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${VB_POISON_ROOT}/${kind})
      message(FATAL_ERROR "vb_forbid: no forbidden headers of kind ${kind}")
    endif()
    target_include_directories(${target} BEFORE PRIVATE ${VB_POISON_ROOT}/${kind})
  endforeach()
endfunction()

# vb_layer(<target> FOLDERS <folder>... [LINKS <layer or library>...]
#          [PRIVATE_LINKS <library>...] [FORBID <kind>...])
# A static library of the .cpp files of src/<folder>/, whose headers are
# "<folder>/Name.h" for itself and for the targets that link it. LINKS are
# the layers below (and libraries whose headers the layer's headers use);
# PRIVATE_LINKS libraries only its sources use.
function(vb_layer target)
  cmake_parse_arguments(L "" "" "FOLDERS;LINKS;PRIVATE_LINKS;FORBID" ${ARGN})
  set(root ${VB_LAYER_ROOT}/${target})
  file(MAKE_DIRECTORY ${root})
  # Links of folders that left the layer since the last configure go (the
  # links only: file(REMOVE) does not follow them).
  file(GLOB old_links LIST_DIRECTORIES true ${root}/*)
  foreach(link IN LISTS old_links)
    file(REMOVE ${link})
  endforeach()
  set(sources)
  foreach(folder IN LISTS L_FOLDERS)
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${folder})
      message(FATAL_ERROR "layer ${target}: no folder src/${folder}")
    endif()
    get_property(owner GLOBAL PROPERTY VB_FOLDER_LAYER_${folder})
    if(owner)
      message(FATAL_ERROR "src/${folder} is in two layers: ${owner} and ${target}")
    endif()
    set_property(GLOBAL PROPERTY VB_FOLDER_LAYER_${folder} ${target})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${L_LINKS} PRIVATE ${L_PRIVATE_LINKS})
  set_property(TARGET ${target} PROPERTY VB_FORBID ${L_FORBID})
  vb_forbid(${target} ${L_FORBID})
  vb_set_warnings(${target})
endfunction()

# Every folder of src/ must be in a layer: code in no layer would be built by
# nothing.
function(vb_check_every_folder_layered)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/*)
  foreach(entry IN LISTS entries)
    file(GLOB files ${CMAKE_SOURCE_DIR}/src/${entry}/*)
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${entry} AND files)
      get_property(owner GLOBAL PROPERTY VB_FOLDER_LAYER_${entry})
      if(NOT owner)
        message(FATAL_ERROR "src/${entry} is in no layer (cmake/Layers.cmake, CMakeLists.txt)")
      endif()
    endif()
  endforeach()
endfunction()

# vb_layer_probe(<name> <layer> <source>): an object library, built only when
# asked, that compiles <source> as a file of <layer> would be compiled: with
# the layers it links and the headers it forbids. tests/CMakeLists.txt builds
# probes that must fail.
function(vb_layer_probe name layer source)
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${name} PRIVATE ${layer})
  get_property(forbidden TARGET ${layer} PROPERTY VB_FORBID)
  vb_forbid(${name} ${forbidden})
  vb_set_warnings(${name})
endfunction()
