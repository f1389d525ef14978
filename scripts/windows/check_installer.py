#!/usr/bin/python3
"""Reads the installer back with pefile: x64, the version block of the release and the application's
icon (every image of icons/icon.ico in its icon group).

Usage: check_installer.py <setup.exe> <icon.ico> <version>. Prints one line per check; exits 1 on
the first failure.
"""
import struct
import sys

import pefile

from check_resources import RT_GROUP_ICON, RT_ICON, check


def ico_images(path):
    data = open(path, "rb").read()
    _, _, count = struct.unpack_from("<HHH", data, 0)
    images = []
    for index in range(count):
        size, offset = struct.unpack_from("<II", data, 6 + 16 * index + 8)
        images.append(data[offset:offset + size])
    return images


def resources(pe, resource_type):
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == resource_type:
            for named in entry.directory.entries:
                for language in named.directory.entries:
                    data = language.data.struct
                    yield named.id, pe.get_data(data.OffsetToData, data.Size)


def main(installer, icon, version):
    pe = pefile.PE(installer)
    check(pe.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"],
          "installer is x64")
    fixed = pe.VS_FIXEDFILEINFO[0]
    numbers = tuple(int(part) for part in version.split(".")) + (0,)
    packed = ((numbers[0] << 16 | numbers[1]), (numbers[2] << 16 | numbers[3]))
    check((fixed.FileVersionMS, fixed.FileVersionLS) == packed and
          (fixed.ProductVersionMS, fixed.ProductVersionLS) == packed,
          f"installer's file and product version {version}.0")
    strings = {}
    for info in pe.FileInfo[0]:
        for table in getattr(info, "StringTable", []):
            strings.update({key.decode(): value.decode() for key, value in table.entries.items()})
    expected = {"ProductName": "Gearloom", "CompanyName": "gearloom", "FileVersion": version,
                "ProductVersion": version}
    check(all(strings.get(key) == value for key, value in expected.items()),
          f"installer's version texts {expected}")
    shown = [data for _, data in resources(pe, RT_ICON)]
    wanted = ico_images(icon)
    check(len(list(resources(pe, RT_GROUP_ICON))) == 1 and sorted(shown) == sorted(wanted),
          f"installer's icon is the application's ({len(wanted)} images of {icon})")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
