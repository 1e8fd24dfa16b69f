/*
 * The converter plug-in interface of Orvane Desktop.
 *
 * A converter plug-in is a shared library (a module loaded with dlopen) that lets the desktop
 * program install a kind of PC document onto the handheld by handing it to an outside converter
 * program. The desktop program never converts anything itself: it finds the plug-ins, asks them
 * what they can do and calls them. This header is the whole contract; a plug-in builds against
 * it alone, in C or C++, with any compiler and standard library.
 *
 * Registration
 *   Each plug-in has one key under Software\Orvane\Converters in the current user's registry
 *   (see the registry file of the platform layer). The key's name is the plug-in's registry
 *   name, its identity everywhere else (the extension associations under Software\Orvane\Assoc
 *   name it); the key's string value "FilePath" is the full path of the library. A plug-in may
 *   keep values of its own under its key. DllRegisterServer creates the key and "FilePath"; an
 *   outside installer calls it with the library's folder as the current directory.
 *
 * Calling order in the desktop program
 *   1. The queries, in a process of their own (the plug-in host): the library is loaded from
 *      "FilePath", the eight OV_ entry points are resolved by name (a library that lacks one
 *      of them is left out), then OV_GetModuleInfo, OV_IsExpInstallSupported,
 *      OV_GetExtensions, OV_GetVendorPurchaseMessage and OV_IsModuleInstalled are called,
 *      whether the outside converter is installed or not. The answers are kept: the queries
 *      are asked again when the library's file or the registry has changed since (and after
 *      OV_SpecialHandleDlg installed the converter), not at every start. A library that
 *      crashes, hangs or ends its process there, or answers out of range, is left out.
 *   2. As the user works, in the desktop program, which loads the library at the first of
 *      these calls: OV_ConvertFile once per file installed through the plug-in, OV_OpenPCFile
 *      for each launch of a linked PC file whose creator code the plug-in lists,
 *      OV_SpecialHandleDlg when the user installs the plug-in's outside converter. A plug-in
 *      keeps nothing in memory from its queries for these calls.
 *   3. The library is released when the main window closes and before every reload of all
 *      plug-ins. The desktop program never calls DllRegisterServer or DllUnregisterServer.
 *
 * Threads: every entry point is called on the desktop program's user-interface thread and may
 * block it (a conversion may take many seconds); no other user input is handled meanwhile.
 *
 * Crossing the boundary
 *   Only C types cross: 32-bit integers, NUL-terminated 8-bit text for input, and the three
 *   object types below for output. The desktop program owns those objects; they are valid only
 *   during the call that receives them, and a plug-in keeps no pointer to them. A plug-in fills
 *   them through the functions this header declares (OV_StringSet and the others), which call
 *   back into the desktop program; it never frees or copies the objects themselves. Text is
 *   8-bit text in the system code page (UTF-8 on this platform), kept as bytes.
 *
 *   A plug-in's answers must stay in range, or the desktop program leaves the plug-in out with
 *   its load-failure message: the three lists of OV_GetExtensions have the same length, at most
 *   1000 entries, and every extension is 1 to 254 bytes without '.', '/', '\' or control
 *   characters; the module info and the vendor message are at most 4096 bytes each.
 *
 * Results: every entry point returns a signed 32-bit integer, as each one's comment says.
 */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The entry points are exported with default visibility, also from a library built with
 * hidden visibility by default. */
#if defined(__GNUC__)
#define OV_EXPORT __attribute__((visibility("default")))
#else
#define OV_EXPORT
#endif

/* A text the plug-in writes (out parameter), owned by the desktop program. */
typedef struct OV_String OV_String;
struct OV_String {
    /* The desktop program's own data; the plug-in leaves it alone. */
    void* host;
    /* Replaces the text with `length` bytes from `bytes` (NUL bytes included as given). */
    void (*assign)(OV_String* self, const char* bytes, uint32_t length);
    /* The current text, NUL-terminated, valid until the next assign; its length in bytes. */
    const char* (*text)(const OV_String* self, uint32_t* length);
};

/* A list of texts the plug-in appends to, owned by the desktop program; empty on entry. */
typedef struct OV_StringList OV_StringList;
struct OV_StringList {
    void* host;
    void (*append)(OV_StringList* self, const char* bytes, uint32_t length);
};

/* A list of unsigned 32-bit values the plug-in appends to, owned by the desktop program; empty
 * on entry. */
typedef struct OV_CodeList OV_CodeList;
struct OV_CodeList {
    void* host;
    void (*append)(OV_CodeList* self, uint32_t value);
};

/* The functions a plug-in fills the objects with. A NULL text counts as the empty text. */
static inline uint32_t OV_TextLength(const char* text) {
    uint32_t length = 0;
    while (text != 0 && text[length] != '\0') {
        ++length;
    }
    return length;
}
/* Sets the string to a NUL-terminated text. */
static inline void OV_StringSet(OV_String* string, const char* text) {
    string->assign(string, text != 0 ? text : "", OV_TextLength(text));
}
/* Sets the string to `length` bytes. */
static inline void OV_StringSetBytes(OV_String* string, const char* bytes, uint32_t length) {
    string->assign(string, bytes != 0 ? bytes : "", bytes != 0 ? length : 0);
}
/* The string's current text, NUL-terminated. */
static inline const char* OV_StringText(const OV_String* string) {
    uint32_t length = 0;
    return string->text(string, &length);
}
/* Appends a NUL-terminated text. */
static inline void OV_StringListAdd(OV_StringList* list, const char* text) {
    list->append(list, text != 0 ? text : "", OV_TextLength(text));
}
/* Appends a value. */
static inline void OV_CodeListAdd(OV_CodeList* list, uint32_t value) {
    list->append(list, value);
}

/* A four-character Palm code as the lists hold it: the first character in the most significant
 * byte, so OV_PALM_CODE('D','T','G','P') is 0x44544750. */
#define OV_PALM_CODE(a, b, c, d)                                                                   \
    ((uint32_t)(uint8_t)(a) << 24 | (uint32_t)(uint8_t)(b) << 16 | (uint32_t)(uint8_t)(c) << 8 |   \
     (uint32_t)(uint8_t)(d))

/* Destination memory numbers given to OV_ConvertFile. */
#define OV_DEST_RAM 0
#define OV_DEST_CARD1 1
#define OV_DEST_CARD2 2

/* --- The converter interface proper: the eight entry points resolved by name. --- */

/* Non-zero when the outside converter program is present and usable, else 0. A plug-in that
 * returns 0 is still loaded; it is listed among the converters available for installation.
 * May start or contact the outside converter. */
OV_EXPORT int32_t OV_IsModuleInstalled(void);

/* Sets `message` to the text that tells the user how to obtain the outside converter (shown
 * in the plug-in information dialog). Returns 1; the result is ignored. */
OV_EXPORT int32_t OV_GetVendorPurchaseMessage(OV_String* message);

/* Sets `info` to the converter's display name, shown in every converter list, in the
 * association table and in the conversion wait box. Returns 1; the result is ignored. */
OV_EXPORT int32_t OV_GetModuleInfo(OV_String* info);

/* The extension table: appends one entry per file extension to each of the three lists, in
 * the order the plug-in lists them (the desktop program keeps that order for its file filter
 * and its default associations). Entry i: the extension in lower case without the dot ("doc");
 * the Palm creator code of the handheld document the converter makes; its Palm type code.
 * Extensions may repeat, codes too. Returns 1; the result is ignored. */
OV_EXPORT int32_t OV_GetExtensions(OV_StringList* extensions, OV_CodeList* creators,
                                   OV_CodeList* types);

/* Non-zero when the converter can place its output on an expansion card: the desktop program
 * then asks the user for a destination memory before converting and passes it on. */
OV_EXPORT int32_t OV_IsExpInstallSupported(void);

/* Converts one PC file. `pcPath` is the full path the user chose or dropped; `userName` the
 * current HotSync user's name; `destination` an OV_DEST_ number (the user's choice when the
 * plug-in reported card support, OV_DEST_RAM otherwise). `installedName` is empty on entry; a
 * plug-in that knows the handheld name of its output sets it, and the catalog records the new
 * file under that name, else under a name made from the PC path. Non-zero on success (the
 * document reaches the handheld at the next HotSync), 0 on failure; a plug-in reports its own
 * failures to the user. */
OV_EXPORT int32_t OV_ConvertFile(const char* pcPath, const char* userName, int32_t destination,
                                 OV_String* installedName);

/* Opens a linked PC file, given by its full path. Non-zero when the plug-in opened it itself;
 * 0 lets the desktop program open it with the desktop shell. */
OV_EXPORT int32_t OV_OpenPCFile(const char* pcPath);

/* Installs the outside converter, typically by asking the user where it is. Non-zero when the
 * plug-in is now installed and usable: the desktop program then saves the associations and
 * loads every plug-in again. 0 when nothing changed. */
OV_EXPORT int32_t OV_SpecialHandleDlg(void);

/* --- Self-registration, called by an outside installer, never by the desktop program. --- */

/* Creates the plug-in's key under Software\Orvane\Converters and its "FilePath" value. 0 on
 * success, 1 when the key could not be created or the value not written. */
OV_EXPORT int32_t DllRegisterServer(void);

/* Does nothing; the plug-in's key stays. Returns 0. */
OV_EXPORT int32_t DllUnregisterServer(void);

/* The entry points' types, for the desktop program's loader. */
typedef int32_t (*OV_IsModuleInstalledFn)(void);
typedef int32_t (*OV_GetVendorPurchaseMessageFn)(OV_String*);
typedef int32_t (*OV_GetModuleInfoFn)(OV_String*);
typedef int32_t (*OV_GetExtensionsFn)(OV_StringList*, OV_CodeList*, OV_CodeList*);
typedef int32_t (*OV_IsExpInstallSupportedFn)(void);
typedef int32_t (*OV_ConvertFileFn)(const char*, const char*, int32_t, OV_String*);
typedef int32_t (*OV_OpenPCFileFn)(const char*);
typedef int32_t (*OV_SpecialHandleDlgFn)(void);
typedef int32_t (*OV_RegisterFn)(void);

#ifdef __cplusplus
}
#endif
