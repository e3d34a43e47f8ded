# Rooms: the layers of App. Each room is one folder, one static library and,
# when it has screens or QML types, one QML module named after it. A room may
# use only rooms declared before it, so the links point down and never form a
# cycle; `quillery_check_rooms` also fails the build when a source file
# includes a header (or a QML file imports a module) of a room it does not use.
#
#   quillery_room(<target> [URI <module>] [USES <rooms>...]
#                 SOURCES <files>... [QML_FILES <files>...] [QML_SINGLETONS <files>...])

set_property(GLOBAL PROPERTY QUILLERY_ROOMS "")

# A room's files compile a few at a time in one unit: most of a file's cost is
# the Qt and QCoro headers it parses, so this halves the work of a cold build.
# File-local names therefore stay unique within a room.
function(quillery_unity_build target)
  if(QUILLERY_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 10)
  endif()
endfunction()

function(quillery_room target)
  cmake_parse_arguments(PARSE_ARGV 1 ROOM "" "URI" "USES;SOURCES;QML_FILES;QML_SINGLETONS")
  foreach(used IN LISTS ROOM_USES)
    get_property(known GLOBAL PROPERTY QUILLERY_ROOM_${used}_DIR SET)
    if(NOT known)
      message(FATAL_ERROR "Room ${target} uses ${used}, which is not a room declared below it. "
                          "Rooms may only use the rooms beneath them.")
    endif()
  endforeach()

  add_library(${target} STATIC ${ROOM_SOURCES})
  quillery_unity_build(${target})
  target_compile_definitions(${target} PRIVATE QUILLERY_APP_LIBRARY)
  target_link_libraries(${target} PUBLIC quillery_build_options ${ROOM_USES})

  if(ROOM_URI)
    foreach(singleton IN LISTS ROOM_QML_SINGLETONS)
      set_source_files_properties(${singleton} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endforeach()
    set(imports "")
    foreach(used IN LISTS ROOM_USES)
      get_property(uri GLOBAL PROPERTY QUILLERY_ROOM_${used}_URI)
      if(uri)
        list(APPEND imports ${uri})
      endif()
    endforeach()
    qt_add_qml_module(${target}
      URI ${ROOM_URI}
      VERSION 1.0
      RESOURCE_PREFIX /qt/qml
      NO_PLUGIN
      DEPENDENCIES QtQuick ${imports}
      QML_FILES ${ROOM_QML_FILES} ${ROOM_QML_SINGLETONS})
  endif()

  # What the layering check needs: the room's folder, the rooms it may use
  # (itself, the rooms it names and everything they use) and its files.
  set(allowed ${target})
  foreach(used IN LISTS ROOM_USES)
    get_property(below GLOBAL PROPERTY QUILLERY_ROOM_${used}_ALLOWED)
    list(APPEND allowed ${below})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(files "")
  foreach(file IN LISTS ROOM_SOURCES ROOM_QML_FILES ROOM_QML_SINGLETONS)
    get_filename_component(absolute ${file} ABSOLUTE)
    list(APPEND files ${absolute})
  endforeach()
  set_property(GLOBAL PROPERTY QUILLERY_ROOM_${target}_DIR ${dir})
  set_property(GLOBAL PROPERTY QUILLERY_ROOM_${target}_URI "${ROOM_URI}")
  set_property(GLOBAL PROPERTY QUILLERY_ROOM_${target}_ALLOWED ${allowed})
  set_property(GLOBAL PROPERTY QUILLERY_ROOM_${target}_FILES ${files})
  set_property(GLOBAL APPEND PROPERTY QUILLERY_ROOMS ${target})
endfunction()

# Links every room into the shared library, whole: its exported classes and
# QML type registrations are App's even where nothing in App calls them. The
# rooms are listed top first, so each one comes before the rooms it uses and
# none is repeated on the link line.
function(quillery_link_rooms target)
  get_property(rooms GLOBAL PROPERTY QUILLERY_ROOMS)
  list(REVERSE rooms)
  target_link_libraries(${target} PRIVATE ${rooms})
  string(JOIN "," override WHOLE_ARCHIVE ${rooms})
  set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE "${override}")
endfunction()

# Writes the room map and checks every room's files against it on each build
# in which one of them changed.
function(quillery_check_rooms before_target)
  get_property(rooms GLOBAL PROPERTY QUILLERY_ROOMS)
  set(map "")
  set(all_files "")
  foreach(room IN LISTS rooms)
    get_property(dir GLOBAL PROPERTY QUILLERY_ROOM_${room}_DIR)
    get_property(uri GLOBAL PROPERTY QUILLERY_ROOM_${room}_URI)
    get_property(allowed GLOBAL PROPERTY QUILLERY_ROOM_${room}_ALLOWED)
    get_property(files GLOBAL PROPERTY QUILLERY_ROOM_${room}_FILES)
    if(NOT uri)
      set(uri "-")
    endif()
    string(JOIN "," allowed_text ${allowed})
    string(APPEND map "room|${room}|${dir}|${uri}|${allowed_text}\n")
    foreach(file IN LISTS files)
      string(APPEND map "file|${room}|${file}\n")
    endforeach()
    list(APPEND all_files ${files})
  endforeach()
  set(map_file ${CMAKE_BINARY_DIR}/rooms.txt)
  file(WRITE ${map_file} "${map}")
  set(stamp ${CMAKE_BINARY_DIR}/rooms.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOM_MAP=${map_file} -DSOURCE_ROOT=${PROJECT_SOURCE_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckRooms.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${all_files} ${map_file} ${PROJECT_SOURCE_DIR}/cmake/CheckRooms.cmake
    COMMENT "Checking that every room includes and imports only the rooms beneath it"
    VERBATIM)
  add_custom_target(room_check DEPENDS ${stamp})
  add_dependencies(${before_target} room_check)
endfunction()
