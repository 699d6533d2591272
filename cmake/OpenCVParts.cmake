# OpenCV is a test and benchmark dependency only, never linked into the program. Debian ships
# its CMake package with libopencv-dev alone; with only the development packages of single
# modules (libopencv-imgproc-dev, libopencv-imgcodecs-dev) the headers and libraries are
# found directly.
#   tintabel_link_opencv(<target> <module>...)   e.g. tintabel_link_opencv(t core imgproc)
function(tintabel_link_opencv target)
  find_package(OpenCV QUIET COMPONENTS ${ARGN})
  if(OpenCV_FOUND)
    set(dirs ${OpenCV_INCLUDE_DIRS})
    set(libs ${OpenCV_LIBS})
  else()
    find_path(TINTABEL_OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4)
    if(NOT TINTABEL_OPENCV_INCLUDE_DIR)
      message(FATAL_ERROR "OpenCV headers are needed for ${target}")
    endif()
    set(dirs ${TINTABEL_OPENCV_INCLUDE_DIR})
    set(libs)
    foreach(module ${ARGN})
      find_library(TINTABEL_OPENCV_${module} opencv_${module})
      if(NOT TINTABEL_OPENCV_${module})
        message(FATAL_ERROR "OpenCV ${module} is needed for ${target}")
      endif()
      # Later modules depend on earlier ones: link them first.
      list(PREPEND libs ${TINTABEL_OPENCV_${module}})
    endforeach()
  endif()
  target_include_directories(${target} SYSTEM PRIVATE ${dirs})
  target_link_libraries(${target} PRIVATE ${libs})
endfunction()
