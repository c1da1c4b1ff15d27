# Helpers shared by the folders' CMakeLists.

# ts_model_library(name sources...): a portable library usable by every build.
function(ts_model_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# ts_host_test(name sources... LIBS libs...): a host GoogleTest program,
# registered with CTest.
function(ts_host_test name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gmock gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# ts_fuzz_target(name sources... LIBS libs... CORPUS dir): a libFuzzer program,
# run as a test for TS_FUZZ_SECONDS over a copy of its corpus; with
# TS_FUZZ_REPLAY a plain program run once over each corpus file.
function(ts_fuzz_target name)
  cmake_parse_arguments(F "" "CORPUS" "LIBS" ${ARGN})
  if(TS_FUZZ_REPLAY)
    add_executable(${name} ${F_UNPARSED_ARGUMENTS} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    add_test(NAME ${name} COMMAND ${name} ${F_CORPUS})
  else()
    add_executable(${name} ${F_UNPARSED_ARGUMENTS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_test(NAME ${name}
      COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/fuzz-run.sh $<TARGET_FILE:${name}> ${F_CORPUS}
              ${CMAKE_CURRENT_BINARY_DIR}/${name}-run ${TS_FUZZ_SECONDS})
  endif()
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
endfunction()

# ts_benchmark(name sources... LIBS libs...): a Google Benchmark program.
function(ts_benchmark name)
  cmake_parse_arguments(B "" "" "LIBS" ${ARGN})
  add_executable(${name} ${B_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
endfunction()

# ts_subsystem(name [DEPENDS subs...] [FORMS units...]) in src/<name>/: the
# window units named after FORMS become, on Windows builds, ts_<name>_forms,
# which the program links; every other .cpp of the folder is portable model
# code, the library ts_<name> of every build.
function(ts_subsystem name)
  cmake_parse_arguments(S "" "" "DEPENDS;FORMS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(forms)
  foreach(f ${S_FORMS})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${f})
      message(FATAL_ERROR "ts_subsystem(${name}): no window unit ${f}")
    endif()
    list(APPEND forms ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  set(model ${all})
  if(forms)
    list(REMOVE_ITEM model ${forms})
  endif()
  set(deps ts_base)
  foreach(d ${S_DEPENDS})
    list(APPEND deps ts_${d})
  endforeach()
  if(model)
    ts_model_library(ts_${name} ${model})
    target_link_libraries(ts_${name} PUBLIC ${deps})
  else()
    add_library(ts_${name} INTERFACE)
    target_include_directories(ts_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(ts_${name} INTERFACE ${deps})
  endif()
  if(TS_WINDOWS AND forms)
    add_library(ts_${name}_forms STATIC ${forms})
    target_include_directories(ts_${name}_forms PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(ts_${name}_forms PUBLIC ts_${name} ts_ui ts_platform)
    set_property(GLOBAL APPEND PROPERTY TS_GUI_LIBS ts_${name}_forms)
  endif()
  if(TS_WINDOWS)
    set_property(GLOBAL APPEND PROPERTY TS_GUI_LIBS ts_${name})
  endif()
endfunction()
