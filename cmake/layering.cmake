# The layering as the build knows it, for the test `layering`
# (tests/check_layering.py): the layers are the folders the top-level
# CMakeLists.txt adds, bottom-up in the order it adds them, and every target
# says where it lives, which files it builds and what it links. The check
# reads that file, so the order and the split of a folder into a Qt-free core
# and a window are written once, here in the build.
#
# A target that must not use Qt says so with the property CORVANE_QT_FREE:
# set on a folder (set_directory_properties(PROPERTIES CORVANE_QT_FREE ON))
# it holds for every target of the folder and of its subfolders; set on a
# target it holds for that target (the core beside a window).

define_property(DIRECTORY PROPERTY CORVANE_QT_FREE INHERITED
  BRIEF_DOCS "The targets of this folder use no Qt"
  FULL_DOCS "Read by the test layering through corvane_write_layering().")
define_property(TARGET PROPERTY CORVANE_QT_FREE INHERITED
  BRIEF_DOCS "This target uses no Qt"
  FULL_DOCS "Falls back to the folder's CORVANE_QT_FREE.")

# corvane_qt_free(TARGET...): the targets use no Qt, nor link anything that does.
function(corvane_qt_free)
  set_target_properties(${ARGN} PROPERTIES CORVANE_QT_FREE ON)
endfunction()

# The source folders below DIR that CMake entered, DIR first.
function(corvane_collect_folders dir out)
  set(folders ${dir})
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    corvane_collect_folders(${sub} below)
    list(APPEND folders ${below})
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# A link item as a target name: an alias resolved, $<LINK_ONLY:...> opened,
# CMake's own markers and other generator expressions dropped (empty).
function(corvane_link_name item out)
  set(name "")
  if(item MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
    set(item ${CMAKE_MATCH_1})
  endif()
  string(REGEX REPLACE "::@(\\([^)]*\\))?$" "" item "${item}")
  if(NOT item MATCHES "^::@" AND NOT item MATCHES "\\$<" AND NOT item STREQUAL "")
    set(name ${item})
    if(TARGET ${item})
      get_target_property(aliased ${item} ALIASED_TARGET)
      if(aliased)
        set(name ${aliased})
      endif()
    endif()
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# Writes FILE: one line per fact, fields separated by tabs.
#   layer  FOLDER                      the layers, bottom-up
#   target NAME TYPE FOLDER QT_FREE    a target of the project (QT_FREE 1 or 0)
#   source NAME PATH                   a file the target builds or lists
#   link   NAME LINKED                 a link, the imported targets' own too
# Folders and paths are relative to the project root.
function(corvane_write_layering file)
  set(root ${PROJECT_SOURCE_DIR})
  set(lines "")
  get_property(layers DIRECTORY ${root} PROPERTY SUBDIRECTORIES)
  foreach(layer IN LISTS layers)
    file(RELATIVE_PATH rel ${root} ${layer})
    string(APPEND lines "layer\t${rel}\n")
  endforeach()

  corvane_collect_folders(${root} folders)
  set(imported_seen "")
  set(imported_todo "")
  foreach(folder IN LISTS folders)
    file(RELATIVE_PATH folder_rel ${root} ${folder})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "UTILITY")
        continue()
      endif()
      get_property(qt_free TARGET ${target} PROPERTY CORVANE_QT_FREE)
      if(qt_free)
        set(qt_free 1)
      else()
        set(qt_free 0)
      endif()
      string(APPEND lines "target\t${target}\t${type}\t${folder_rel}\t${qt_free}\n")
      get_target_property(sources ${target} SOURCES)
      foreach(source IN LISTS sources)
        if(source MATCHES "\\$<")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE OUTPUT_VARIABLE path)
        cmake_path(IS_PREFIX root "${path}" NORMALIZE inside)
        cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" NORMALIZE generated)
        if(inside AND NOT generated)
          file(RELATIVE_PATH rel ${root} ${path})
          string(APPEND lines "source\t${target}\t${rel}\n")
        endif()
      endforeach()
      set(links "")
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(direct ${target} LINK_LIBRARIES)
        if(direct)
          list(APPEND links ${direct})
        endif()
      endif()
      get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
      if(interface)
        list(APPEND links ${interface})
      endif()
      foreach(item IN LISTS links)
        corvane_link_name("${item}" name)
        if(name STREQUAL "")
          continue()
        endif()
        string(APPEND lines "link\t${target}\t${name}\n")
        if(TARGET ${name})
          get_target_property(is_imported ${name} IMPORTED)
          if(is_imported AND NOT name IN_LIST imported_seen)
            list(APPEND imported_seen ${name})
            list(APPEND imported_todo ${name})
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()

  # What the imported targets bring with them (Qt6::Widgets brings
  # Qt6::Core, GTest::gtest_main GTest::gtest).
  while(imported_todo)
    list(POP_FRONT imported_todo name)
    get_target_property(interface ${name} INTERFACE_LINK_LIBRARIES)
    if(NOT interface)
      continue()
    endif()
    foreach(item IN LISTS interface)
      corvane_link_name("${item}" linked)
      if(linked STREQUAL "" OR NOT TARGET ${linked})
        continue()
      endif()
      string(APPEND lines "link\t${name}\t${linked}\n")
      if(NOT linked IN_LIST imported_seen)
        list(APPEND imported_seen ${linked})
        list(APPEND imported_todo ${linked})
      endif()
    endforeach()
  endwhile()
  file(WRITE ${file} "${lines}")
endfunction()
