# A folder includes only what it links: a compile finds the headers of its own library and of
# the libraries it links (through their PUBLIC links too), and no others.
#
# uptilt_library_headers(<library> [HEADERS <file>...]) links the library's headers one by one
# (symbolic links, so an edit is seen at once) into an include directory of its own in the build
# tree, under their path in src/ ("platform/engine/engine.h"), and makes that directory the
# library's PUBLIC include path; src/ itself is on no include path. Without HEADERS they are
# every .h of the library's folder, found by a CONFIGURE_DEPENDS glob: a header added or removed
# re-runs CMake at the next build by itself. A sub-folder with a library of its own (render/gl)
# is not part of its parent's. HEADERS lists them instead, for a folder of two libraries.
#
# uptilt_check_library_headers() ends src/CMakeLists.txt. It fails the configure when a header
# of src/ belongs to no library (nothing could include it) or to two, and when an engine library
# links game code, so that neither boundary erodes without a build error.

cmake_path(SET UPTILT_HEADER_ROOT NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../src")

function(uptilt_library_headers library)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS")
  if(arg_HEADERS)
    list(TRANSFORM arg_HEADERS PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" OUTPUT_VARIABLE headers)
  else()
    file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  endif()
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY "${UPTILT_HEADER_ROOT}"
             OUTPUT_VARIABLE folder)
  if(folder MATCHES "^\\.\\.")
    message(FATAL_ERROR "${library}: only the libraries of src/ have headers of their own")
  endif()
  set(include_dir "${CMAKE_BINARY_DIR}/include/${library}")

  # Links of headers since removed or handed to another library would still compile.
  set(links "")
  foreach(header IN LISTS headers)
    cmake_path(GET header FILENAME name)
    list(APPEND links "${include_dir}/${folder}/${name}")
  endforeach()
  file(GLOB_RECURSE old_links LIST_DIRECTORIES false "${include_dir}/*")
  foreach(old IN LISTS old_links)
    if(NOT old IN_LIST links)
      file(REMOVE "${old}")
    endif()
  endforeach()

  file(MAKE_DIRECTORY "${include_dir}/${folder}")
  foreach(header link IN ZIP_LISTS headers links)
    if(IS_SYMLINK "${link}")
      file(READ_SYMLINK "${link}" target)
      if(target STREQUAL header)
        continue()
      endif()
    endif()
    file(CREATE_LINK "${header}" "${link}" SYMBOLIC)
  endforeach()
  set_property(GLOBAL APPEND PROPERTY UPTILT_LIBRARY_HEADERS ${headers})

  get_target_property(type ${library} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${library} INTERFACE "${include_dir}")
  else()
    target_include_directories(${library} PUBLIC "${include_dir}")
  endif()
endfunction()

# Every library that `library` links, directly or through its dependencies, at configure time.
function(uptilt_linked_libraries library out)
  set(seen "")
  set(todo ${library})
  while(todo)
    list(POP_FRONT todo current)
    get_target_property(type ${current} TYPE)
    set(linked "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(linked ${current} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(dependency IN LISTS linked interface)
      if(TARGET "${dependency}" AND NOT dependency IN_LIST seen)
        list(APPEND seen ${dependency})
        list(APPEND todo ${dependency})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(uptilt_check_library_headers)
  file(GLOB_RECURSE all_headers CONFIGURE_DEPENDS "${UPTILT_HEADER_ROOT}/*.h")
  get_property(exposed GLOBAL PROPERTY UPTILT_LIBRARY_HEADERS)
  foreach(header IN LISTS all_headers)
    set(others ${exposed})
    list(REMOVE_ITEM others "${header}")
    list(LENGTH exposed before)
    list(LENGTH others after)
    math(EXPR owners "${before} - ${after}")
    if(NOT owners EQUAL 1)
      message(FATAL_ERROR "${header} belongs to ${owners} libraries, not one: see the "
                          "uptilt_library_headers() calls of its folder")
    endif()
  endforeach()

  # The engine never links game code, so no game header is on an engine compile's path.
  foreach(dir IN LISTS UPTILT_PLATFORM_DIRS UPTILT_PLATFORM_BACKEND_DIRS)
    get_directory_property(engine_targets DIRECTORY "platform/${dir}" BUILDSYSTEM_TARGETS)
    list(APPEND engine_libraries ${engine_targets})
  endforeach()
  foreach(library IN LISTS engine_libraries)
    uptilt_linked_libraries(${library} linked)
    foreach(dependency IN LISTS linked)
      if(dependency MATCHES "^uptilt_" AND NOT dependency IN_LIST engine_libraries)
        message(FATAL_ERROR "${library} (engine) links ${dependency}, which is not engine code")
      endif()
    endforeach()
  endforeach()
endfunction()
