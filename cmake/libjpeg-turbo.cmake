# libjpeg-turbo from Debian's source package, cross-built once per build tree.
include(ExternalProject)
set(LIBJPEG_TURBO_SOURCE_DIR "${CMAKE_SOURCE_DIR}/third_party/libjpeg-turbo" CACHE PATH "")
set(_jpeg_prefix ${CMAKE_BINARY_DIR}/deps/libjpeg-turbo)
ExternalProject_Add(libjpeg_turbo_ext
  SOURCE_DIR ${LIBJPEG_TURBO_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/deps/libjpeg-turbo-build
  INSTALL_DIR ${_jpeg_prefix}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR> -DENABLE_SHARED=OFF -DENABLE_STATIC=ON
             -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON
  BUILD_BYPRODUCTS ${_jpeg_prefix}/lib/libjpeg.a
  UPDATE_COMMAND "" PATCH_COMMAND "")
file(MAKE_DIRECTORY ${_jpeg_prefix}/include)
add_library(jpeg::jpeg STATIC IMPORTED GLOBAL)
set_target_properties(jpeg::jpeg PROPERTIES IMPORTED_LOCATION ${_jpeg_prefix}/lib/libjpeg.a
                      INTERFACE_INCLUDE_DIRECTORIES ${_jpeg_prefix}/include)
add_dependencies(jpeg::jpeg libjpeg_turbo_ext)
