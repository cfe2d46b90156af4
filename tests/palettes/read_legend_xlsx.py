"""Reads a legend workbook with openpyxl, a reader independent of the writer,
and prints what the legend test checks: the header, each row's values with
the type of the count cell, the fill of the colour cell and the picture count.
Exit code 3 when openpyxl is not installed."""
import sys

try:
    import openpyxl
except ImportError:
    sys.exit(3)

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
rows = list(sheet.iter_rows(values_only=True))
print("header=" + "|".join(str(v) for v in rows[0]))
for index, row in enumerate(rows[1:], start=2):
    fill = sheet.cell(row=index, column=1).fill.fgColor.rgb
    values = "|".join("" if v is None else str(v) for v in row)
    kinds = ",".join(type(v).__name__ for v in row)
    print(f"row={values};fill={fill};kinds={kinds}")
print(f"images={len(sheet._images)}")
