// Precompiled for the test programs without windows.
#pragma once
#include "core.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
