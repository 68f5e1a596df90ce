#!/usr/bin/env python3
"""Random sums and differences for calc_sum_agreement, with their exact results (decimal at 60 digits).

Each line: the key texts of the operands with the operators between them and the exact result rounded half
to even to 15 significant digits. Operands have 1 to 17 significant digits; their exponents lie 0 to 20
apart. With operands 3, a third operand follows; half of the time it takes the first away again
(a + b - a), so the result is what the running total kept of b.
With operands "keys", the first operand is handed on by a key, named first on the line: MR (a stored and
recalled), ANS (a worked out and taken back by the answer key), PCT (a %, that is a / 100), PI or E (the
constant, a left out; the reference is pi or e to 50 digits, from mpmath when it is installed).
With operands "products", a x b or a / b, then + or - a third operand, half of the time a itself.
Usage: sum_cases.py [count] [seed] [operands] > cases.txt
"""
import random
import sys
from decimal import Decimal, getcontext, ROUND_HALF_EVEN

getcontext().prec = 60


def operand(rng, exponent):
    digits = str(rng.randint(1, 9)) + "".join(str(rng.randint(0, 9)) for _ in range(rng.randint(1, 17) - 1))
    # Written as d.ddd e x, the form every entry mode can take.
    mantissa = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
    text = mantissa + "e" + str(exponent)
    return text, Decimal(mantissa) * Decimal(10) ** exponent


def constants():
    try:
        import mpmath
        mpmath.mp.dps = 60
        return Decimal(mpmath.nstr(mpmath.pi, 50)), Decimal(mpmath.nstr(mpmath.e, 50))
    except ImportError:
        return (Decimal("3.1415926535897932384626433832795028841971693993751"),
                Decimal("2.7182818284590452353602874713526624977572470936999"))


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 3000
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 55)
    operands = sys.argv[3] if len(sys.argv) > 3 else "2"
    operands = int(operands) if operands.isdigit() else operands
    for _ in range(count):
        exponent = rng.randint(-20, 20)
        apart = rng.randint(0, 20)
        a_text, a = operand(rng, exponent)
        b_text, b = operand(rng, exponent + apart if rng.random() < 0.5 else exponent - apart)
        op = rng.choice("+-")
        exact = a + b if op == "+" else a - b
        third = ""
        if operands == "products":
            op = rng.choice("*/")
            exact = a * b if op == "*" else a / b
            c_text, c = (a_text, a) if rng.random() < 0.5 else operand(rng, exponent + rng.randint(-20, 20))
            op2 = rng.choice("+-")
            exact = exact + c if op2 == "+" else exact - c
            third = " " + op2 + " " + c_text
        if operands == "keys":
            kind = rng.choice(["MR", "ANS", "PCT", "PI", "E"])
            first = {"MR": a, "ANS": a, "PCT": a / 100, "PI": constants()[0], "E": constants()[1]}[kind]
            exact = first + b if op == "+" else first - b
            a_text = kind if kind in ("PI", "E") else kind + " " + a_text
        if operands == 3:
            if rng.random() < 0.5:
                c_text, c, op2 = a_text, a, "-"
            else:
                c_text, c = operand(rng, exponent + rng.randint(-20, 20))
                op2 = rng.choice("+-")
            exact = exact + c if op2 == "+" else exact - c
            third = " " + op2 + " " + c_text
        if exact == 0:
            shown = "0"
        else:
            shown = format(exact.quantize(Decimal(1).scaleb(exact.adjusted() - 14), rounding=ROUND_HALF_EVEN), "e")
        print(a_text, op, b_text + third, shown)


if __name__ == "__main__":
    main()
