# Every header of src/ must compile on its own after <windows.h>: one
# generated translation unit per header, built with the Windows editions.
file(GLOB_RECURSE _ts_headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src
     ${CMAKE_SOURCE_DIR}/src/*.h)
set(_ts_units)
foreach(_ts_header ${_ts_headers})
  string(REGEX REPLACE "[/.]" "_" _ts_unit ${_ts_header})
  set(_ts_unit ${CMAKE_BINARY_DIR}/header_check/${_ts_unit}.cpp)
  file(CONFIGURE OUTPUT ${_ts_unit}
       CONTENT "#include <windows.h>\n#include \"${_ts_header}\"\n" @ONLY)
  list(APPEND _ts_units ${_ts_unit})
endforeach()
add_library(ts_header_check OBJECT ${_ts_units})
target_include_directories(ts_header_check PRIVATE ${CMAKE_SOURCE_DIR}/src)
