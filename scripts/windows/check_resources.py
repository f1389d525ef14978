#!/usr/bin/python3
"""Reads the Windows executable back with pefile and checks its header, resources and imports.

Usage: check_resources.py <gearloom.exe>. Prints one line per check; exits 1 on the first failure.
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree

import pefile

RT_ICON, RT_GROUP_ICON, RT_MANIFEST = 3, 14, 24
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
ICON_SIZES = {16, 24, 32, 48, 64, 128, 256}
# DLLs that every Windows installation has; the runtime must be linked in, not shipped beside.
SYSTEM_DLLS = {
    "advapi32.dll", "bcrypt.dll", "comdlg32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll",
    "ole32.dll", "oleaut32.dll", "shcore.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "version.dll", "winhttp.dll",
}
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)
    print(f"ok: {message}")


def resources_of_type(pe, resource_type):
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == resource_type:
            return {named.id: named for named in entry.directory.entries}
    return {}


def resource_bytes(pe, entry):
    data = entry.directory.entries[0].data.struct
    return pe.get_data(data.OffsetToData, data.Size)


def check_header(pe):
    check(pe.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"],
          "machine is x64")
    check(pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"],
          "GUI subsystem (no console)")


def check_version(pe):
    fixed = pe.VS_FIXEDFILEINFO[0]
    version = (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
               fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
    product = (fixed.ProductVersionMS >> 16, fixed.ProductVersionMS & 0xFFFF,
               fixed.ProductVersionLS >> 16, fixed.ProductVersionLS & 0xFFFF)
    check(version == (0, 3, 0, 0), f"file version 0.3.0.0 (is {version})")
    check(product == (0, 3, 0, 0), f"product version 0.3.0.0 (is {product})")
    check(fixed.FileType == 1, "file type application")
    tables = [table for info in pe.FileInfo[0] if info.Key == b"StringFileInfo"
              for table in info.StringTable]
    check(len(tables) == 1, "one string table")
    check(tables[0].LangID == b"000004b0", "string table 000004b0 (neutral, Unicode)")
    expected = {
        b"CompanyName": b"gearloom",
        b"FileDescription": b"Gearloom",
        b"FileVersion": b"0.3.0",
        b"ProductName": b"Gearloom",
        b"ProductVersion": b"0.3.0",
    }
    for key, value in expected.items():
        actual = tables[0].entries.get(key)
        check(actual == value, f"{key.decode()} is {value.decode()!r} (is {actual!r})")


def check_icons(pe):
    groups = resources_of_type(pe, RT_GROUP_ICON)
    check(32512 in groups, "icon group 32512 exists")
    group = resource_bytes(pe, groups[32512])
    reserved, kind, count = struct.unpack_from("<HHH", group)
    check(kind == 1 and count == 7, f"icon group holds seven icons (holds {count})")
    icons = resources_of_type(pe, RT_ICON)
    sizes = set()
    for index in range(count):
        width, height, _, _, _, bits, _, icon_id = struct.unpack_from("<BBBBHHIH", group,
                                                                       6 + 14 * index)
        image = resource_bytes(pe, icons[icon_id])
        png_width, png_height, depth, colour = struct.unpack_from(">IIBB", image, 16)
        size = width or 256
        check(image.startswith(PNG_SIGNATURE), f"{size} px icon is a PNG image")
        check(bits == 32 and depth == 8 and colour == 6, f"{size} px icon has 32 bits per pixel")
        check((width or 256, height or 256) == (png_width, png_height) and png_width == png_height,
              f"{size} px icon is square and its entry matches the image")
        sizes.add(png_width)
    check(sizes == ICON_SIZES, f"icon sizes are {sorted(ICON_SIZES)} (are {sorted(sizes)})")


def check_manifest(pe):
    manifests = resources_of_type(pe, RT_MANIFEST)
    check(1 in manifests, "manifest resource 1 exists")
    root = ElementTree.fromstring(resource_bytes(pe, manifests[1]))
    identities = root.findall(f"{ASM_V1}dependency/{ASM_V1}dependentAssembly/"
                              f"{ASM_V1}assemblyIdentity")
    controls = [i for i in identities if i.get("name") == "Microsoft.Windows.Common-Controls"]
    check(len(controls) == 1, "manifest depends on Microsoft.Windows.Common-Controls")
    check(controls[0].get("version") == "6.0.0.0", "Common-Controls version 6.0.0.0")
    check(controls[0].get("processorArchitecture") == "*", "Common-Controls for any processor")
    levels = [element for element in root.iter() if element.tag.endswith("requestedExecutionLevel")]
    check(not levels and b"trustInfo" not in resource_bytes(pe, manifests[1]),
          "manifest requests no execution level")
    awareness = [element.text for element in root.iter()
                 if element.tag.endswith("}dpiAwareness")]
    check(awareness and awareness[0].startswith("PerMonitorV2"),
          "manifest declares per-monitor DPI awareness")


def check_imports(pe):
    imported = sorted(entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT)
    foreign = [dll for dll in imported if dll not in SYSTEM_DLLS]
    check(not foreign, f"imports only system DLLs ({', '.join(imported)}); foreign: {foreign}")


def main():
    pe = pefile.PE(sys.argv[1])
    check_header(pe)
    check_version(pe)
    check_icons(pe)
    check_manifest(pe)
    check_imports(pe)


if __name__ == "__main__":
    main()
