// How a method call appears in the record:
//   call <JNI function> <class>.<method><signature>
//   param[<i>]=<value>            one line per parameter
//   arg[<j>]=<text>               after a String[] parameter, one per element
#include <cstdio>

#include "call_record.h"
#include "record.h"
#include "text_utf.h"

namespace {

// Six significant digits at most: a float 0.1 widened to double reads "0.1" without the widening's
// extra digits, and 1234567 reads "1.23457e+06".
std::string floatingText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string objectText(FakeObject* object) {
    if (!object) return "<null>";
    if (object->kind == ObjectKind::String) return recordText(object->text);
    if (object->kind == ObjectKind::Class) return "<class " + object->className + ">";
    // Element class "java/lang/String" with two elements gives "String[2]". A name without "/" is
    // kept whole, since rfind then gives npos and npos + 1 wraps to 0.
    if (object->kind == ObjectKind::ObjectArray)
        return dottedName(object->elementClass.substr(object->elementClass.rfind('/') + 1)) + "[" +
               decimalText((long long)object->elements.size()) + "]";
    return "<" + object->className + ">";
}

}  // namespace

// The signature alone decides how many entries of `args` are read and which union member is taken
// from each, so `args` must hold one jvalue per declared parameter; it is not touched when there
// are none.
std::string describeCall(const char* jniFunction, FakeMethod* method, const jvalue* args) {
    std::string lines = std::string("call ") + jniFunction + " " + method->className + "." +
                        method->name + method->signature + "\n";
    std::string types = parameterTypes(method->signature);
    for (size_t p = 0; p < types.size(); ++p) {
        const jvalue& value = args[p];
        std::string text, elements;
        switch (types[p]) {
        case 'Z': text = value.z ? "true" : "false"; break;
        case 'B': text = decimalText(value.b); break;
        case 'C': text = decimalText(value.c); break;
        case 'S': text = decimalText(value.s); break;
        case 'I': text = decimalText(value.i); break;
        case 'J': text = decimalText(value.j); break;
        case 'F': text = floatingText(value.f); break;
        case 'D': text = floatingText(value.d); break;
        default: {
            // A dead, unknown or other thread's local reference is recorded by objectOf and then
            // reads "<null>", the same as a real null.
            FakeObject* object = objectOf(value.l, jniFunction);
            text = objectText(object);
            if (object && object->kind == ObjectKind::ObjectArray)
                for (size_t j = 0; j < object->elements.size(); ++j)
                    elements += "arg[" + decimalText((long long)j) + "]=" + objectText(object->elements[j]) + "\n";
        }
        }
        lines += "param[" + decimalText((long long)p) + "]=" + text + "\n" + elements;
    }
    return lines;
}

std::string describeReturn(FakeMethod* method, const jvalue& result) {
    std::string line = "return " + method->className + "." + method->name;
    switch (resultType(method->signature)) {
    case 'V': return line;
    case 'Z': return line + (result.z ? " true" : " false");
    case 'I': return line + " " + decimalText(result.i);
    case 'J': return line + " " + decimalText(result.j);
    case 'L': {
        // liveReference instead of objectOf, so that describing a bad result adds no event of its
        // own to the record.
        FakeReference* reference = liveReference(result.l);
        return line + " " + objectText(reference ? reference->object : nullptr);
    }
    // Byte, char, short, float and double results end here, as does a signature for which
    // resultType gives '?'.
    default: return line + " ?";
    }
}
