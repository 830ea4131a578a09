# Checks the include rules of src/ (run with cmake -P):
#  - layers: platform/ at the ground, common/ above it, the subsystems
#    (customers, listing, settings, mailing, recipients) above common/, app/
#    on top. A file includes only from its own layer or from below.
#  - a user's command (a click, a menu item, a shortcut, a choice) reaches
#    its handler through platform::onCommand, which guards it: no plain
#    connect() to such a signal.
#  - core files (outside a gui/ folder) are built into the library that links
#    Qt Core alone: they include no gui/ file and no header of another Qt
#    module, spelt <QWidget> or <QtWidgets/QWidget>.
# Variables: SRC_DIR (the tree to check), QTCORE_DIR (QtCore's header folder),
# STAMP (file touched when the check passes; optional).
cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${SRC_DIR}" OR NOT IS_DIRECTORY "${QTCORE_DIR}")
  message(FATAL_ERROR "CheckLayers.cmake: SRC_DIR and QTCORE_DIR must name folders")
endif()

set(rank_platform 0)
set(rank_common 1)
foreach(sub customers listing settings mailing recipients)
  set(rank_${sub} 2)
endforeach()
set(rank_app 3)

file(GLOB_RECURSE files RELATIVE "${SRC_DIR}" "${SRC_DIR}/*.h" "${SRC_DIR}/*.cpp" "${SRC_DIR}/*.h.in")
set(faults "")
foreach(rel IN LISTS files)
  string(REGEX MATCH "^[^/]+" top "${rel}")
  if(NOT DEFINED rank_${top})
    continue() # main.cpp: the program's entry sits above everything
  endif()
  set(own ${rank_${top}})
  set(core TRUE)
  if(rel MATCHES "(^|/)gui/")
    set(core FALSE)
  endif()
  file(STRINGS "${SRC_DIR}/${rel}" plain_connects
       REGEX "connect\\([^;]*&Q[A-Za-z]+::(clicked|triggered|activated|doubleClicked|toggled|returnPressed|sectionClicked|anchorClicked)[,)]")
  foreach(line IN LISTS plain_connects)
    if(NOT line MATCHES "QSocketNotifier" AND NOT line MATCHES "onCommand\\(")
      string(STRIP "${line}" line)
      list(APPEND faults "${rel}: a command connected without platform::onCommand: ${line}")
    endif()
  endforeach()
  file(STRINGS "${SRC_DIR}/${rel}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target "${CMAKE_MATCH_1}")
      string(REGEX MATCH "^[^/]+" to "${target}")
      if(DEFINED rank_${to} AND rank_${to} GREATER own)
        list(APPEND faults "${rel}: includes ${target}, a layer above ${top}/")
      endif()
      if(core AND target MATCHES "(^|/)gui/")
        list(APPEND faults "${rel}: a core file includes the window header ${target}")
      endif()
    elseif(core AND line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(target "${CMAKE_MATCH_1}")
      if(target MATCHES "^Qt([A-Za-z]+)/")
        if(NOT CMAKE_MATCH_1 STREQUAL "Core")
          list(APPEND faults "${rel}: a core file includes <${target}>, not part of Qt Core")
        endif()
      elseif(target MATCHES "^Q[A-Za-z]+$" AND NOT EXISTS "${QTCORE_DIR}/${target}")
        list(APPEND faults "${rel}: a core file includes <${target}>, not part of Qt Core")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Include rules broken:\n  ${text}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
