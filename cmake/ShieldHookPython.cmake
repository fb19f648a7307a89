# The Python module: built when Python's headers, NumPy and pybind11 are found (Debian
# python3-dev, python3-numpy, pybind11-dev); SH_REQUIRE_PYTHON makes them required.
option(SH_REQUIRE_PYTHON "Fail when the Python module cannot be built" OFF)
set(SH_PYTHON OFF)
if(SH_SANITIZE)
  # An instrumented module only loads into an interpreter started with the sanitizer runtime.
  message(STATUS "Python module: not built in a sanitizer build")
  return()
endif()
# Debian's own interpreter, the one its NumPy and pytest packages are installed for (a user's
# pyenv or virtual environment on the PATH would lack them).
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3)
endif()
find_package(Python3 COMPONENTS Interpreter Development.Module NumPy)
if(Python3_FOUND)
  find_package(pybind11 CONFIG)
endif()
if(Python3_FOUND AND Python3_NumPy_FOUND AND pybind11_FOUND)
  set(SH_PYTHON ON)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
elseif(SH_REQUIRE_PYTHON)
  message(FATAL_ERROR "The Python module needs python3-dev, python3-numpy and pybind11-dev "
                      "(scripts/install-deps installs them)")
else()
  message(STATUS "Python module: not built (python3-dev, python3-numpy or pybind11-dev missing)")
endif()
