#!/usr/bin/env python3
"""text_seeds.py OUT: writes the seeds of the text parsers' fuzz targets
into OUT/fuzz_script, OUT/fuzz_html_text (UTF-16LE, as the module holds
them) and OUT/fuzz_locale (module files with a translation block, keyed
for the texts that fuzz/inputs/locale_input.cpp asks for)."""
import os
import sys
import zlib

SCRIPTS = {
    'full': ';a comment line\r\nPath=%TEMP%\\Example\r\nSavePath\r\nSetup=setup.exe /q "a b"\r\n'
            'Presetup=prepare.cmd\r\nSilent=2\r\nOverwrite=1\r\nUpdate=U\r\nTempMode=Go on?,Title\r\n'
            'Title=Installer \u00e9\u20ac\r\nText\r\n{\r\nline one   \r\n<b>two</b>\r\n}\r\n'
            'License=Licence\r\n{\r\nterms\r\n}\r\nDelete=*.tmp\r\n'
            'Shortcut=D, "prog.exe", , "Desc ""quoted""", "Name", icon.ico\r\nSetupCode\r\n',
    'text-lines': 'Text=first\nText=second\nText\n{\n{\nblock\n}\nText=%PATH%%\n',
    'unended-block': 'License\r\n{\r\nno end' + 'x' * 5000,
    'temp-mode': 'TempMode\nTempMode=Question\nSetup=<1>run.exe\nShortcut=P,a,b,c,d,e,f,g\n',
}

HTML = {
    'document': '<html><head><title>t</title><style>p{}</style></head><body><p>One&nbsp;&amp;'
                '&lt;two&gt; &#65;&#x42;&#xFFFFFF; &unknown;</p><br><ul><li>a</li><li>b</li></ul>'
                '<script>x</script>\r\n  indented</body></html>',
    'plain': 'Plain   text\r\n\r\nwith an empty line and a closing </tag without html',
    'fragment': '<b>bold</b> <i>open <a href="x">link</a></p>',
}


def key(prefix, text):
    return '%08x' % zlib.crc32((prefix + text).encode('latin-1'))


def locale_entries():
    strings = {'Extract': 'Auspacken', 'Cancel': 'Abbrechen \\"quoted\\"',
               'Destination folder': 'Zielordner\\nzweite Zeile\\t\\\\'}
    lines = ['%s="%s"' % (key('s', text), value) for text, value in strings.items()]
    lines.append('%s="Start \u00e9"' % key('$STARTDLG', 'Extract'))
    lines.append('%s="120*90"' % key('$STARTDLG', ''))
    lines.append('%s="RTL"' % key('$LTR', 'LTR'))
    return '\r\n'.join(lines) + '\r\n'


def signature():
    return bytes([0x56, 0x65, 0x6B, 0x21, 0x1A, 0x07, 0x01, 0x00])


def marker():
    return '***' + 'messages' + '**'


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as out:
        out.write(data)


def main():
    out = sys.argv[1]
    for name, text in SCRIPTS.items():
        write(os.path.join(out, 'fuzz_script'), name, text.encode('utf-16-le'))
    for name, text in HTML.items():
        write(os.path.join(out, 'fuzz_html_text'), name, text.encode('utf-16-le'))
    module = b'MZ' + bytes(300)
    block = marker() + '\r\n' + locale_entries()
    locale = os.path.join(out, 'fuzz_locale')
    write(locale, 'ansi', module + block.encode('latin-1', 'replace') + signature())
    write(locale, 'wide', module + b'\xff\xfe' + block.encode('utf-16-le') + signature())
    write(locale, 'unended-value', module + (marker() + '\r\n' + key('s', 'Cancel') + '="' + 'x' * 600).encode())
    write(locale, 'after-archive', module + signature() + block.encode('latin-1', 'replace'))


main()
