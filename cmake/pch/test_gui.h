// Precompiled for the window tests.
#pragma once
#include "gui.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
