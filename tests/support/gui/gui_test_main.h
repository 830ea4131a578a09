#pragma once
// Main for window tests: a QApplication on the offscreen platform (set by
// CTest), the home isolated, the Qt dialog service never used.
#include "test_env.h"

#include <QApplication>

#define KTX_GUI_TEST_MAIN(TestObject) KTX_TEST_MAIN_IMPL(TestObject, QApplication)
#define KTX_GUI_TEST_MAIN_ROLES(TestObject, otherRole) KTX_TEST_MAIN_ROLES(TestObject, QApplication, otherRole)
