# GoogleTest from the Debian sources, built with the project's compiler.
set(GTEST_SRC /usr/src/googletest CACHE PATH "GoogleTest sources")
if(CMAKE_CROSSCOMPILING)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
if(NOT TARGET gtest)
  add_subdirectory(${GTEST_SRC} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
