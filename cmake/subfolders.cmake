# Adds every immediate subfolder of the current folder that has a CMakeLists.txt.
file(GLOB _ts_subs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
foreach(_ts_sub ${_ts_subs})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_ts_sub}/CMakeLists.txt)
    add_subdirectory(${_ts_sub})
  endif()
endforeach()
