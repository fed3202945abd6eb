"""Signed Windows console self-extractors under Wine. vekpack.exe builds
them; the host's osslsigncode signs them (Wine cannot wait for a Linux
program that vekpack.exe would start), as any other signing tool run last
would. Each layout must verify and extract exactly; a flipped byte in the
archive breaks the signature and the entry's checksum alike. A signed
module is refused by --sfx, and with --strip-signature makes a
self-extractor that runs and can be signed in its turn.

Arguments: VEKPACK MODULE EMULATOR WORK. Prints SKIPPED without the tools."""

import filecmp
import shutil
import subprocess
import sys
from pathlib import Path

EXIT_DATA_ERROR = 3
LAYOUTS = {
    "stored": ["-m", "0"],
    "compressed": ["-m", "3"],
    "older-stored": ["--format", "4", "-m", "0"],
    "older-compressed": ["--format", "4", "-m", "3"],
}
FILES = {
    "readme.txt": b"Read me first.\n",
    "docs/guide.txt": b"Chapter one.\nChapter two.\n" * 400,
    "bin/tool.dat": bytes(range(256)) * 300,
    "damage.txt": b"DAMAGE-ME-" + b"x" * 4000,
}


def run(command, work, expected=None):
    result = subprocess.run(command, cwd=work, capture_output=True, timeout=300)
    output = (result.stdout + result.stderr).decode("utf-8", "replace")
    if expected is not None and result.returncode != expected:
        sys.exit(f"{' '.join(map(str, command))}: exit code {result.returncode}, expected {expected}\n{output}")
    return result.returncode, output


def differences(tree, extracted):
    found = []

    def walk(compare, prefix):
        found.extend(prefix + n for n in compare.left_only + compare.right_only + compare.funny_files)
        for name, sub in compare.subdirs.items():
            walk(sub, prefix + name + "/")
    walk(filecmp.dircmp(tree, extracted), "")
    for path in tree.rglob("*"):
        other = extracted / path.relative_to(tree)
        if path.is_file() and other.is_file() and other.read_bytes() != path.read_bytes():
            found.append(str(path.relative_to(tree)))
    return found


def main():
    vekpack, module, emulator, work = sys.argv[1], Path(sys.argv[2]), sys.argv[3], Path(sys.argv[4])
    signer, openssl = shutil.which("osslsigncode"), shutil.which("openssl")
    if not signer or not openssl:
        print("SKIPPED: osslsigncode and openssl are needed (scripts/install-deps.sh installs them)")
        return
    shutil.rmtree(work, ignore_errors=True)
    tree = work / "tree"
    for name, content in FILES.items():
        (tree / name).parent.mkdir(parents=True, exist_ok=True)
        (tree / name).write_bytes(content)
    shutil.copy(module, work / module.name)
    run([openssl, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=test", "-days", "2",
         "-keyout", "key.pem", "-out", "cert.pem"], work, 0)

    for label, options in LAYOUTS.items():
        run([emulator, vekpack, "create", "-q", *options, "--sfx", module.name, f"{label}.exe", "tree"], work, 0)
        run([signer, "sign", "-certs", "cert.pem", "-key", "key.pem", "-in", f"{label}.exe",
             "-out", f"{label}-signed.exe"], work, 0)
        run([signer, "verify", "-CAfile", "cert.pem", "-in", f"{label}-signed.exe"], work, 0)
        run([emulator, f"{label}-signed.exe", f"-d{label}-out"], work, 0)
        wrong = differences(tree, work / f"{label}-out")
        if wrong:
            sys.exit(f"{label}: the signed self-extractor extracted a different tree: {wrong}")

        if label.endswith("stored"):
            signed = bytearray((work / f"{label}-signed.exe").read_bytes())
            at = signed.find(b"DAMAGE-ME-")
            signed[at + 100] ^= 0x20
            (work / f"{label}-damaged.exe").write_bytes(bytes(signed))
            code, _ = run([signer, "verify", "-CAfile", "cert.pem", "-in", f"{label}-damaged.exe"], work)
            if code == 0:
                sys.exit(f"{label}: a damaged self-extractor still verifies")
            _, output = run([emulator, f"{label}-damaged.exe", f"-d{label}-damaged"], work, EXIT_DATA_ERROR)
            if "damage.txt 校验和错误" not in output:
                sys.exit(f"{label}: no checksum message for the damaged entry:\n{output}")
        print(f"{label}: signed, verified and extracted")

    run([signer, "sign", "-certs", "cert.pem", "-key", "key.pem", "-in", module.name, "-out", "signed-module.exe"],
        work, 0)
    _, refusal = run([emulator, vekpack, "create", "-q", "--sfx", "signed-module.exe", "refused.exe", "tree"], work, 1)
    if "is signed" not in refusal or (work / "refused.exe").exists():
        sys.exit(f"a signed module was not refused:\n{refusal}")
    run([emulator, vekpack, "create", "-q", "--strip-signature", "--sfx", "signed-module.exe", "stripped.exe", "tree"],
        work, 0)
    code, _ = run([signer, "verify", "-CAfile", "cert.pem", "-in", "stripped.exe"], work)
    if code == 0:
        sys.exit("the self-extractor of a stripped module still claims a signature")
    run([signer, "sign", "-certs", "cert.pem", "-key", "key.pem", "-in", "stripped.exe", "-out", "resigned.exe"],
        work, 0)
    run([signer, "verify", "-CAfile", "cert.pem", "-in", "resigned.exe"], work, 0)
    run([emulator, "resigned.exe", "-dresigned-out"], work, 0)
    wrong = differences(tree, work / "resigned-out")
    if wrong:
        sys.exit(f"the self-extractor of a stripped module extracted a different tree: {wrong}")
    print("signed module: refused, stripped, signed again and extracted")


if __name__ == "__main__":
    main()
