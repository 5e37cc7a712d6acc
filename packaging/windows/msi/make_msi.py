#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the Windows Installer package of the program's Windows folder with wixl.

    make_msi.py MSI_DIR FOLDER OUTPUT.msi VERSION

MSI_DIR is the build tree's packaging/msi: the package's description (power-product.wxs),
its checks (install_check.dll) and texts.ini (the Bulgarian texts, the upgrade code, the
icon's path from MSI_DIR). FOLDER
is dist/power-product-VERSION-win64. VERSION is normally the project's; a test gives a later
one to make a package to upgrade to.
"""

import configparser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import uuid
from xml.sax.saxutils import quoteattr

PROGRAM = "power-product.exe"


def fail(message):
    print(f"make_msi.py: {message}", file=sys.stderr)
    sys.exit(1)


def key(text):
    """An identifier for a path, the same in every build."""
    return uuid.uuid5(uuid.NAMESPACE_URL, text).hex.upper()


def files_fragment(folder, upgrade_code, shortcut):
    """Every file of the folder, each its own component. A component's GUID is made from its
    path, so that it stays the same from version to version, as Windows Installer wants."""
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi"><Fragment>',
             '<DirectoryRef Id="INSTALLDIR">']
    refs = []

    def walk(relative):
        here = os.path.join(folder, relative)
        entries = sorted(os.listdir(here), key=str.lower)
        for name in entries:
            path = f"{relative}/{name}" if relative else name
            if not os.path.isfile(os.path.join(here, name)):
                continue
            component = "c" + key(path)
            guid = str(uuid.uuid5(uuid.UUID(upgrade_code), path.lower())).upper()
            lines.append(f'<Component Id="{component}" Guid="{guid}" Win64="yes">')
            lines.append(f'<File Id="f{key(path)}" KeyPath="yes" '
                         f'Source={quoteattr("program/" + path)}>')
            if path == PROGRAM:
                # Started in its own folder, as from Explorer, like the NSIS installer's.
                lines.append(f'<Shortcut Id="StartMenuShortcut" Directory="MachineProgramMenu" '
                             f'Name={quoteattr(shortcut)} WorkingDirectory="INSTALLDIR"/>')
            lines.append('</File></Component>')
            refs.append(component)
        for name in entries:
            path = f"{relative}/{name}" if relative else name
            if os.path.isdir(os.path.join(here, name)):
                lines.append(f'<Directory Id="d{key(path)}" Name={quoteattr(name)}>')
                walk(path)
                lines.append('</Directory>')

    walk("")
    if "c" + key(PROGRAM) not in refs:
        fail(f"no {PROGRAM} in {folder}")
    lines.append('</DirectoryRef><ComponentGroup Id="ProgramFiles">')
    lines += [f'<ComponentRef Id="{ref}"/>' for ref in refs]
    lines.append('</ComponentGroup></Fragment></Wix>')
    return "\n".join(lines) + "\n"


def sql_text(text):
    return "'" + text.replace("'", "''") + "'"


def main():
    if len(sys.argv) != 5:
        fail("usage: make_msi.py MSI_DIR FOLDER OUTPUT.msi VERSION")
    msi_dir, folder, output, version = sys.argv[1:]
    if not re.fullmatch(r"\d+\.\d+", version):
        fail(f"the version {version} is not MAJOR.MINOR")
    parser = configparser.ConfigParser(interpolation=None)
    if not parser.read(os.path.join(msi_dir, "texts.ini"), encoding="utf-8"):
        fail(f"no texts.ini in {msi_dir}")
    texts = parser["package"]
    upgrade_code = texts["upgrade_code"]
    # The product code names one version: each version's own, and the same in every build of
    # it, so that a package built again is the same product and not a second one beside it.
    product_code = str(uuid.uuid5(uuid.UUID(upgrade_code), version)).upper()

    output = os.path.abspath(output)
    with tempfile.TemporaryDirectory() as work:
        # wixl takes no absolute paths for the files, only paths below where it runs.
        os.symlink(os.path.abspath(folder), os.path.join(work, "program"))
        shutil.copy(os.path.join(msi_dir, texts["icon"]), os.path.join(work, "power-product.ico"))
        shutil.copy(os.path.join(msi_dir, texts["checks"]), os.path.join(work, "install_check.dll"))
        shutil.copy(os.path.join(msi_dir, "power-product.wxs"), work)
        with open(os.path.join(work, "files.wxs"), "w", encoding="utf-8") as file:
            file.write(files_fragment(os.path.abspath(folder), upgrade_code,
                                      "shortcut"))
        subprocess.run(["wixl", "--arch", "x64", "-D", f"Version={version}",
                        "-D", f"ProductCode={{{product_code}}}",
                        "-o", output, "power-product.wxs", "files.wxs"],
                       cwd=work, check=True)

        # wixl 0.101 sets only the summary's code page, never the database's, and writes every
        # text outside ASCII into the tables as an empty string. So the database is given the
        # Cyrillic code page, and the Bulgarian texts are written into it afterwards.
        codepage = os.path.join(work, "_ForceCodepage.idt")
        with open(codepage, "w", encoding="ascii", newline="\r\n") as file:
            file.write("\n\n1251\t_ForceCodepage\n")
        subprocess.run(["msibuild", output, "-i", codepage], check=True)
        name = texts["display_name"]
        # wixl 0.101 also makes every shortcut an advertised one, whatever Advertise says, and
        # runs a custom action after InstallFinalize whatever After says. The shortcut is
        # pointed at the program's file, as a plain shortcut is, whose icon is the program's
        # own; the install location is set before the product is registered, where the list of
        # installed programs takes it from.
        queries = [
            f"UPDATE `Shortcut` SET `Target` = '[#f{key(PROGRAM)}]' "
            "WHERE `Shortcut` = 'StartMenuShortcut'",
            "UPDATE `InstallExecuteSequence` SET `Sequence` = 1001 "
            "WHERE `Action` = 'SetInstallLocation'",
            f"UPDATE `Property` SET `Value` = {sql_text(name)} "
            "WHERE `Property` = 'ProductName'",
            # A file name is short|long there.
            f"UPDATE `Shortcut` SET `Name` = {sql_text('PRODUCT|' + name)}, "
            f"`Description` = {sql_text(name)} WHERE `Shortcut` = 'StartMenuShortcut'",
            f"UPDATE `LaunchCondition` SET `Description` = {sql_text(texts['downgrade'])} "
            "WHERE `Condition` = 'NOT WIX_DOWNGRADE_DETECTED'",
            "UPDATE `LaunchCondition` SET `Description` = "
            f"{sql_text(texts['installed_by_setup_exe'])} "
            "WHERE `Description` = 'installed-by-setup-exe'",
        ]
        for query in queries:
            subprocess.run(["msibuild", output, "-q", query], check=True)
        # wixl writes the package's language into its summary as 1033 whatever Languages says;
        # Windows Installer takes it for the language of the package's texts, which are
        # Bulgarian (1026), as ProductLanguage says. The same call sets the summary's subject and
        # author, the name and publisher Explorer shows for the file.
        subprocess.run(["msibuild", output, "-s", name, texts["publisher"], "x64;1026"],
                       check=True)
    print(f"Made {output} (version {version}, product code {{{product_code}}})")


if __name__ == "__main__":
    main()
