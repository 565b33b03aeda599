#pragma once
// The edition a field library is built as, chosen by the compile definition
// CORVANE_FIELDS_EDITION (1: "Quantix", 2: "Quantix2").
//
// The field classes live in an inline namespace named after the edition, so
// the same class compiled into the two libraries has two different names: its
// vtable, typeinfo and every function get distinct symbols, and a library
// loaded with global symbol binding can never run the other edition's code.

#if !defined(CORVANE_FIELDS_EDITION)
#error "CORVANE_FIELDS_EDITION is not defined: field sources are built only by corvane_add_field_library"
#endif

#if CORVANE_FIELDS_EDITION == 1
#define CORVANE_FIELDS_EDITION_NAMESPACE edition1
#elif CORVANE_FIELDS_EDITION == 2
#define CORVANE_FIELDS_EDITION_NAMESPACE edition2
#else
#error "CORVANE_FIELDS_EDITION must be 1 or 2"
#endif

// Each edition converts with its own copy of the units library.
#if !defined(CORVANE_UNITS_EDITION) || CORVANE_UNITS_EDITION != CORVANE_FIELDS_EDITION
#error "a field library must link the units library of its own edition"
#endif

namespace corvane::fields {
inline namespace CORVANE_FIELDS_EDITION_NAMESPACE {

// The library's name, the first part of its class identifiers.
inline constexpr const char *kLibraryName = CORVANE_FIELDS_EDITION == 1 ? "Quantix" : "Quantix2";

// Whether this edition's fields have the colour properties.
inline constexpr bool kHasColours = CORVANE_FIELDS_EDITION == 2;

}  // namespace CORVANE_FIELDS_EDITION_NAMESPACE
}  // namespace corvane::fields
