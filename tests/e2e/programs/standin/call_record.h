#pragma once
// Record lines for method calls; README.md shows the format.
#include <string>

#include "standin_jni.h"

// The "call" line and its "param"/"arg" lines.
std::string describeCall(const char* jniFunction, FakeMethod* method, const jvalue* args);
// "return <class>.<method>" and the result, for application methods.
std::string describeReturn(FakeMethod* method, const jvalue& result);
